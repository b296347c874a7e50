/*
 * Turns camera settings into pixel rectangles and converts points between world and screen. Each
 * point conversion builds a new CameraView from the camera's transform and the engine's picture
 * rectangle at that moment, so nothing here has to be refreshed when the camera moves. World y
 * grows upwards and pixel y downwards: viewport_pixels flips rectangles, CameraView::to_pixel and
 * screen_to_world flip points.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/render/camera_view.h"
#include "platform/render/render_system.h"

namespace brimwell {

ViewRect letterbox(Vec2 screen, float aspect) {
    // Without a usable size or aspect the screen is returned whole, which also keeps the divisions
    // below from meeting a zero.
    if (screen.x <= 0 || screen.y <= 0 || aspect <= 0) return {0, 0, screen.x, screen.y};
    // The screen's shape over the wanted one. A 1280 x 1024 screen at 16:9 gives 1.25 / 1.778 =
    // 0.703, so the height becomes 720 with 152 pixels free above and below.
    const float s = (screen.x / screen.y) / aspect;
    if (s < 1) {
        // Too tall: bars above and below.
        const float h = screen.y * s;
        return {0, (screen.y - h) * 0.5f, screen.x, h};
    }
    // Too wide, or an exact fit with s = 1: 2000 x 900 gives s = 1.25, a width of 1600 and bars of
    // 200 at the sides.
    const float w = screen.x / s;
    return {(screen.x - w) * 0.5f, 0, w, screen.y};
}

ViewRect engine_picture(const Engine& engine) {
    if (const RenderSystem* r = engine.system<RenderSystem>()) return r->picture_rect();
    return {0, 0, 1280, 720};
}

namespace {

// The camera's viewport in the picture's pixels, top-left first.
ViewRect viewport_pixels(const Camera& camera, ViewRect picture) {
    const ViewRect& vp = camera.viewport;
    // The viewport's y counts from the bottom, so its top edge lies at 1 - y - height: y = 0 with
    // height 0.25 in a 720 high picture starts at pixel 540.
    return {picture.x + vp.x * picture.width, picture.y + (1 - vp.y - vp.height) * picture.height,
            vp.width * picture.width, vp.height * picture.height};
}

}  // namespace

CameraView camera_view(const Camera& camera, ViewRect picture) {
    CameraView v;
    v.rect = viewport_pixels(camera, picture);
    const Placement world = camera.transform().world();
    v.position = world.position;
    v.inverse = world.rotation.inverse();
    // A size of 0 would divide by zero below, so 1 stands in. The size is half the view's height:
    // 5 in 720 pixels gives 72 pixels per unit.
    const float size = camera.orthographic_size != 0 ? camera.orthographic_size : 1;
    v.ppu = v.rect.height / (2 * size);
    v.centre_x = v.rect.x + v.rect.width * 0.5f;
    v.centre_y = v.rect.y + v.rect.height * 0.5f;
    return v;
}

Vec2 Camera::picture_size() const {
    const ViewRect p = engine_picture(engine());
    return {p.width, p.height};
}

ViewRect Camera::pixel_rect() const {
    return viewport_pixels(*this, engine_picture(engine()));
}

float Camera::aspect() const {
    const ViewRect r = pixel_rect();
    return r.height > 0 ? r.width / r.height : 1;
}

Vec3 Camera::screen_to_world(Vec2 pixel) const {
    const CameraView v = camera_view(*this, engine_picture(engine()));
    const Vec3 local{(pixel.x - v.centre_x) / v.ppu, (v.centre_y - pixel.y) / v.ppu, 0};
    // Undoes to_pixel in reverse order; inverting the stored inverse gives back the camera's own
    // rotation.
    return v.inverse.inverse().rotate(local) + v.position;
}

Vec2 Camera::world_to_screen(Vec3 world) const {
    return camera_view(*this, engine_picture(engine())).to_pixel(world);
}

Camera* Camera::main(const Engine& engine) {
    Camera* first = nullptr;
    for (Camera* c : engine.all_components<Camera>()) {
        if (!c->is_active_and_enabled()) continue;
        const GameObject& o = c->game_object();
        // A name or tag match wins even after other active cameras were passed; those only supply
        // the fallback in `first`.
        if (o.name() == "Main Camera" || o.tag() == "MainCamera") return c;
        if (first == nullptr) first = c;
    }
    return first;
}

// The viewport is written in data as a flat list of four floats: x, y, width, height.
void register_camera(Registry& registry) {
    registry.add<Camera>("Camera")
        .field("orthographic_size", &Camera::orthographic_size)
        .field("depth", &Camera::depth)
        .field("ui", &Camera::ui)
        .field("background", &Camera::background)
        .field("clear", &Camera::clear)
        .accessor<std::vector<float>>(
            "viewport",
            [](const Camera& c) {
                return std::vector<float>{c.viewport.x, c.viewport.y, c.viewport.width,
                                          c.viewport.height};
            },
            [](Camera& c, const std::vector<float>& v) {
                // A list of any other length leaves the viewport as it was.
                if (v.size() == 4) c.viewport = {v[0], v[1], v[2], v[3]};
            });
}

}  // namespace brimwell
