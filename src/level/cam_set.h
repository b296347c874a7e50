// The camera-fitting facility: keeps a camera fitted to the screen, so that a landscape camera
// shows `UnitsSize` world units across (a portrait one that many high), letterboxed to the
// target aspect when `is_set`.
#pragma once

#include <array>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace brimwell {

class Camera;

class camSet : public Component {
  public:
    enum class Constraint : std::int32_t { Landscape, Portrait };

    // Only for editing tools; nothing in the game reads it.
    Color gizmo_color{1, 1, 1, 1};
    float UnitsSize = 1;
    Constraint constraint = Constraint::Portrait;
    Handle<Camera> camera;
    float targetaspect = 16.0f / 9.0f;
    bool is_set = false;
    // The view's size in world units and its nine anchor points (corners, edge centres and
    // centre), for editing tools.
    float width = 0, height = 0;
    std::array<Vec3, 9> anchors{};

    // Fits the camera now: its orthographic size, and with `is_set` its viewport.
    void fit();

  protected:
    void awake() override;
    void update() override { fit(); }
};

class Registry;

void register_cam_set(Registry& registry);

}  // namespace brimwell
