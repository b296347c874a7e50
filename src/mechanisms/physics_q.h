// The drawing surface: the player presses on it and drags, a line follows the pointer, and on
// release the line becomes solid, one thin rectangle per segment, so that grains roll on it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/registry.h"

namespace brimwell {

class LineRenderer;

class PhysicsQ : public Component {
  public:
    // The line template: an object template carrying a line renderer.
    TemplateRef m_line;
    // Full width of a line's solid part, in world units.
    float m_lineWidth = 0.3f;
    Handle<GameObject> m_curLine;
    Handle<LineRenderer> m_lineRenderer;
    std::int32_t m_vertCount = 0;
    std::vector<Vec3> m_segmentPos;
    // Slot i holds the piece between points i-1 and i; slot 0 stays empty.
    std::vector<Handle<GameObject>> m_joints;

    // Builds piece i of the current line (nothing for i = 0).
    void AddJointPhysics(std::int32_t i);

    // The corners of the solid piece between a and b, `width` wide, in the order a + n,
    // b + n, b - n, a - n, where n is the segment's normal scaled to half the width.
    static std::vector<Vec2> piece_corners(Vec2 a, Vec2 b, float width);

  protected:
    void on_mouse_down() override;
    void on_mouse_drag() override;
    void on_mouse_up() override;

  private:
    Vec3 pointer_point() const;
    // This gesture began a line (drawing was allowed at its press); drag and release act only
    // on the line their own gesture began.
    bool drawing_ = false;
};

void register_physics_q(Registry& registry);

}  // namespace brimwell
