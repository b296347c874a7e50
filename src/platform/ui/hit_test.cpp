#include "platform/ui/hit_test.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/sprite.h"
#include "platform/ui/widget.h"

namespace brimwell {

namespace {

// The active, enabled UI cameras whose viewport holds the pixel, highest depth first.
std::vector<Camera*> ui_cameras_at(const Engine& engine, Vec2 pixel) {
    std::vector<Camera*> out;
    for (Camera* c : engine.all_components<Camera>()) {
        if (!c->ui || !c->is_active_and_enabled()) continue;
        const ViewRect r = c->pixel_rect();
        if (pixel.x < r.x || pixel.x >= r.x + r.width || pixel.y < r.y ||
            pixel.y >= r.y + r.height) {
            continue;
        }
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
    return out;
}

// The point of the object's plane (local z = 0) that the camera sees at `world`, in the
// object's local units. The UI camera looks along z, so the point slides along z onto the
// plane; that keeps hits right on widgets turned about x or y.
Vec2 local_point(const GameObject& object, Vec3 world) {
    const Placement p = object.transform().world();
    const Vec3 a = p.unapply(world);
    const Vec3 b = p.unapply(world + Vec3{0, 0, 1});
    const Vec3 along = b - a;
    if (std::fabs(along.z) < 1e-9f) return a.xy();
    const float t = -a.z / along.z;
    return {a.x + along.x * t, a.y + along.y * t};
}

bool inside(Vec2 local, Vec2 box) {
    return box.x > 0 && box.y > 0 && std::fabs(local.x) <= box.x * 0.5f &&
           std::fabs(local.y) <= box.y * 0.5f;
}

// True when a draws after b: higher layer, nearer z, higher order. Equal keys draw in the
// order of the engine's list of components, as the render system draws them, and the caller
// visits the buttons in that order.
bool draws_after(const DrawKey& a, const DrawKey& b) {
    if (a.layer != b.layer) return a.layer > b.layer;
    if (a.z != b.z) return a.z < b.z;
    return a.order > b.order;
}

}  // namespace

UiButton* ui_hit_test(Engine& engine, Vec2 screen_pixel) {
    const std::vector<Camera*> cameras = ui_cameras_at(engine, screen_pixel);
    if (cameras.empty()) return nullptr;
    std::vector<UiButton*> buttons;
    for (UiButton* b : engine.all_components<UiButton>()) {
        if (b->interactable() && under_ui_root(b->game_object()) &&
            ui_panels_enabled(b->game_object())) {
            buttons.push_back(b);
        }
    }
    for (Camera* camera : cameras) {
        const Vec3 world = camera->screen_to_world(screen_pixel);
        UiButton* best = nullptr;
        DrawKey best_key;
        for (UiButton* b : buttons) {
            if (!inside(local_point(b->game_object(), world), b->hit_size())) continue;
            const DrawKey key = b->draw_key();
            if (best == nullptr || !draws_after(best_key, key)) {
                best = b;
                best_key = key;
            }
        }
        if (best != nullptr) return best;
    }
    return nullptr;
}

namespace {

// The area by which a component on the UI takes presses, or {0, 0} when it takes none.
Vec2 blocking_area(Component& c) {
    if (auto* button = dynamic_cast<UiButton*>(&c)) {
        return button->interactable() ? button->hit_size() : Vec2{};
    }
    if (auto* sprite = dynamic_cast<UiSprite*>(&c)) {
        const bool visible =
            sprite->shown() && !sprite->shown_sprite().empty() && sprite->shown_color().a > 0;
        return visible ? sprite->area() : Vec2{};
    }
    if (auto* bar = dynamic_cast<UiProgressBar*>(&c)) {
        return bar->shown() && bar->shown_color().a > 0 ? bar->area() : Vec2{};
    }
    return {};
}

}  // namespace

bool ui_blocks_pointer(Engine& engine, Vec2 screen_pixel) {
    const std::vector<Camera*> cameras = ui_cameras_at(engine, screen_pixel);
    if (cameras.empty()) return false;
    std::vector<std::pair<GameObject*, Vec2>> areas;
    for (Component* c : engine.all_components<Component>()) {
        if (!c->is_active_and_enabled() || !under_ui_root(c->game_object()) ||
            !ui_panels_enabled(c->game_object())) {
            continue;
        }
        const Vec2 area = blocking_area(*c);
        if (area.x > 0 && area.y > 0) areas.emplace_back(&c->game_object(), area);
    }
    for (Camera* camera : cameras) {
        const Vec3 world = camera->screen_to_world(screen_pixel);
        for (const auto& [object, area] : areas) {
            if (inside(local_point(*object, world), area)) return true;
        }
    }
    return false;
}

}  // namespace brimwell
