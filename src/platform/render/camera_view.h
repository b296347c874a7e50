// The mapping between world points and screen pixels of one camera, worked out once per
// camera per frame. Internal to the render module; Camera's own conversions use it.
#pragma once

#include "platform/engine/math.h"
#include "platform/render/camera.h"

namespace brimwell {

struct CameraView {
    ViewRect rect;  // the viewport in pixels, x and y from the top left
    Vec3 position;  // the camera's world position
    Quat inverse;   // undoes the camera's world rotation
    float ppu = 1;  // pixels per world unit
    float centre_x = 0, centre_y = 0;

    Vec2 to_pixel(Vec3 world) const {
        const Vec3 l = inverse.rotate(world - position);
        return {centre_x + l.x * ppu, centre_y - l.y * ppu};
    }
};

// The view of `camera` into a picture at `picture` (pixels, top-left origin).
CameraView camera_view(const Camera& camera, ViewRect picture);

// The picture rectangle of the engine's render system, or 1280 x 720 at the origin.
ViewRect engine_picture(const Engine& engine);

}  // namespace brimwell
