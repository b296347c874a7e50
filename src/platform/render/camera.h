// A camera: an orthographic view of the world through a rectangle of the screen. The world
// camera ("Main Camera") shows the level; a UI camera draws the objects under "UI Root" above
// it. Cameras draw in the order of their depth.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace brimwell {

class Engine;

// A rectangle of the screen in normalised units: (0, 0) bottom left, (1, 1) top right.
struct ViewRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
  public:
    // Half the height of the view, in world units.
    float orthographic_size = 5;
    // Where on the screen the camera draws (letterboxing sets it), as fractions of the
    // picture: the whole target off-screen, the 16:9 rectangle the window letterboxes (see
    // letterbox below). The default fills the picture.
    ViewRect viewport;
    // Cameras draw in increasing depth; the UI camera sits above the world camera.
    std::int32_t depth = 0;
    // A UI camera draws only what lies under a "UI Root"; a world camera draws everything else.
    bool ui = false;
    // Clears its viewport to this colour before drawing (when `clear` is set).
    Color background{0.93f, 0.95f, 0.97f, 1};
    bool clear = true;

    // Width over height of the camera's viewport in screen pixels.
    float aspect() const;
    // The world point under a screen pixel (x right, y down from the top left, as the window
    // reports the pointer); z is the camera's own z.
    Vec3 screen_to_world(Vec2 pixel) const;
    // The screen pixel at a world point.
    Vec2 world_to_screen(Vec3 world) const;
    // The pixel rectangle of the viewport: x, y from the top left, width, height.
    ViewRect pixel_rect() const;

    // The camera of the object named "Main Camera" (or tagged "MainCamera"), else the first
    // active camera; nullptr when there is none.
    static Camera* main(const Engine& engine);

    // The pixel size of the picture the viewport divides: the render system's picture (see
    // RenderSystem::picture_rect), or 1280 x 720 when the engine has no render system.
    Vec2 picture_size() const;
};

// The largest rectangle of width / height `aspect` centred in a screen of `screen` pixels:
// x, y from the top left, width, height, in pixels. The window shows the game's picture there
// and fills the rest with bars. Pure arithmetic, no cost to speak of.
ViewRect letterbox(Vec2 screen, float aspect = 16.0f / 9.0f);

class Registry;

void register_camera(Registry& registry);

}  // namespace brimwell
