/*
 * Answers a widget's questions about layer, fade and visibility by climbing from its object
 * through the parents, and works out sprite sizes. Nothing is cached, so a changed panel or parent
 * counts from the next call. UiWidget combines these answers with its own state.
 */
#include "platform/ui/widget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/render_system.h"
#include "platform/render/ui_root_name.h"
#include "platform/ui/panel.h"

namespace brimwell {

float clamp_unit(float v) {
    // std::clamp would hand NaN back, as its comparisons with NaN are false.
    if (std::isnan(v)) return 0;
    return std::clamp(v, 0.0f, 1.0f) + 0.0f;  // + 0 turns -0 into 0
}

Color clamp_color(Color c) {
    return {clamp_unit(c.r), clamp_unit(c.g), clamp_unit(c.b), clamp_unit(c.a)};
}

UiPanel* ui_panel_of(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (auto* p = o->get_component<UiPanel>()) return p;
    }
    return nullptr;
}

bool ui_panels_enabled(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        for (const auto& c : o->components()) {
            // The climb goes on past enabled panels, so a disabled outer one still hides what is
            // nested in them.
            if (component_cast<UiPanel>(c.get()) != nullptr && !c->enabled()) return false;
        }
    }
    return true;
}

float ui_panel_alpha(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        // Clamped per panel: alphas 0.5 and 3 give 0.5, so no panel undoes another's fade.
        if (const auto* p = o->get_component<UiPanel>()) alpha *= clamp_unit(p->alpha);
    }
    return alpha;
}

DrawKey ui_draw_key(const GameObject& object, std::int32_t depth) {
    const UiPanel* panel = ui_panel_of(object);
    // Depths of outer panels are not added; without a panel the layer is 0.
    return DrawKey{panel != nullptr ? panel->depth : 0, 0.0f, depth};
}

Vec2 ui_catalogue_size(const Engine& engine, std::string_view sprite) {
    if (sprite.empty()) return {};
    const RenderSystem* render = engine.system<RenderSystem>();
    return render != nullptr ? render->sprite_size(sprite) : Vec2{};
}

Vec2 fit_size(float width, float height, Vec2 natural) {
    const float w = std::isnan(width) ? 0 : std::max(width, 0.0f);
    const float h = std::isnan(height) ? 0 : std::max(height, 0.0f);
    if (w > 0 && h > 0) return {w, h};
    // Width 310 with a natural 100 x 50 gives height 155; a zero natural width gives 0 instead of
    // a division by zero.
    if (w > 0) return {w, natural.x > 0 ? w * natural.y / natural.x : 0};
    if (h > 0) return {natural.y > 0 ? h * natural.x / natural.y : 0, h};
    return natural;
}

bool UiWidget::shown() const {
    return is_active_and_enabled() && ui_panels_enabled(game_object());
}

Color UiWidget::shown_color() const {
    Color c = color_;
    c.a *= ui_panel_alpha(game_object());
    return c;
}

}  // namespace brimwell
