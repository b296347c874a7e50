/*
 * Sizes the camera found on the same object when the component wakes, then again on every update,
 * so changes to the window or to the fields take effect while running. Each fit sets the
 * orthographic size first, derives the view's extent and anchors from it, and touches the viewport
 * last, if at all.
 */
#include "level/cam_set.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace brimwell {
namespace {

// The size of the picture the game draws into, in pixels. The render system already
// letterboxes the picture to 16:9 within the window.
Vec2 screen_pixels(const Engine& e) {
    if (const RenderSystem* r = e.system<RenderSystem>()) {
        const ViewRect p = r->picture_rect();
        if (p.width > 0 && p.height > 0) return {p.width, p.height};
    }
    // Both sides stay above zero, as the caller divides by the height.
    return {1280, 720};
}

}  // namespace

void camSet::awake() {
    camera = game_object().get_handle<Camera>();
    fit();
}

void camSet::fit() {
    Camera* cam = camera.get();
    if (cam == nullptr) return;
    const float aspect = cam->aspect();
    // Orthographic size is half the view's height. Landscape with 16 units at 16:9 gives 4.5, so
    // the view is 9 high and 16 wide.
    cam->orthographic_size =
        constraint == Constraint::Landscape ? UnitsSize * (1.0f / aspect) * 0.5f : UnitsSize * 0.5f;
    height = 2 * cam->orthographic_size;
    width = height * aspect;
    const Vec3 c = cam->transform().position();
    const float hw = width / 2, hh = height / 2;
    anchors = {
        Vec3{c.x - hw, c.y - hh, c.z}, Vec3{c.x, c.y - hh, c.z}, Vec3{c.x + hw, c.y - hh, c.z},
        Vec3{c.x - hw, c.y, c.z},      Vec3{c.x, c.y, c.z},      Vec3{c.x + hw, c.y, c.z},
        Vec3{c.x - hw, c.y + hh, c.z}, Vec3{c.x, c.y + hh, c.z}, Vec3{c.x + hw, c.y + hh, c.z}};
    if (!is_set) return;
    const Vec2 screen = screen_pixels(engine());
    // Below 1 the screen is narrower than the target and the bars go above and below: 4:3 against
    // 16:9 gives 0.75, hence a viewport 0.75 high starting at 0.125.
    const float s = (screen.x / screen.y) / targetaspect;
    if (s < 1) {
        cam->viewport = {0, (1 - s) / 2, 1, s};
    } else {
        const float w = 1 / s;
        cam->viewport = {(1 - w) / 2, 0, w, 1};
    }
}

void register_cam_set(Registry& r) {
    r.add<camSet>("camSet")
        .field("UnitsSize", &camSet::UnitsSize)
        .enum_field("constraint", &camSet::constraint, {"landscape", "portrait"})
        .field("targetaspect", &camSet::targetaspect)
        .field("is_set", &camSet::is_set)
        .field("gizmo_color", &camSet::gizmo_color);
}

}  // namespace brimwell
