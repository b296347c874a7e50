/*
 * Turns one press-drag-release gesture into a line with collision. The press creates the line
 * object and its first point, each drag call appends a point, and the release builds one collider
 * piece per pair of neighbouring points. The renderer's vertices, m_segmentPos and m_vertCount
 * grow together, so the point indices used at release match the drawn line. The flag drawing_ ties
 * the three handlers to one gesture.
 */
#include "mechanisms/physics_q.h"

#include "level/cup_manager.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/renderers.h"

namespace brimwell {

Vec3 PhysicsQ::pointer_point() const {
    const Input* input = engine().system<Input>();
    Camera* cam = Camera::main(engine());
    if (input == nullptr || cam == nullptr) throw MissingObject("no pointer or main camera");
    const Vec3 p = cam->screen_to_world(input->mouse_position());
    return {p.x, p.y, transform().position().z - 1};
}

void PhysicsQ::on_mouse_down() {
    // Cleared before any early return, so a press that is refused or fails to create a line leaves
    // drag and release with nothing to act on.
    drawing_ = false;
    if (!cup_manager::stop_line) return;
    const Vec3 p = pointer_point();
    GameObject* line = engine().instantiate(m_line.name);
    if (line == nullptr) return;
    line->transform().set_position(p);
    line->transform().set_euler_angles({0, 0, 0});
    m_curLine = line->handle();
    m_lineRenderer = line->get_handle<LineRenderer>();
    LineRenderer& r = *m_lineRenderer;
    r.set_vertex_count(1);
    r.set_position(0, p);
    r.cast_shadows = false;
    r.receive_shadows = false;
    m_segmentPos = {p};
    m_vertCount = 1;
    drawing_ = true;
}

void PhysicsQ::on_mouse_drag() {
    if (!cup_manager::stop_line || !drawing_) return;
    const Vec3 p = pointer_point();
    // The vertex count grows first because the new point goes into index m_vertCount, which exists
    // only once the count is one higher.
    m_lineRenderer->set_vertex_count(m_vertCount + 1);
    m_lineRenderer->set_position(m_vertCount, p);
    m_segmentPos.push_back(p);
    ++m_vertCount;
}

void PhysicsQ::on_mouse_up() {
    if (!drawing_) return;
    if (!cup_manager::stop_line) {
        drawing_ = false;  // the line stays as drawn, without collision
        return;
    }
    drawing_ = false;
    m_joints.assign(static_cast<std::size_t>(m_vertCount), Handle<GameObject>());
    // A click without a drag has one point, so only i = 0 runs and no piece is made. Four points
    // give pieces 1, 2 and 3.
    for (std::int32_t i = 0; i < m_vertCount; ++i)
        AddJointPhysics(i);
}

std::vector<Vec2> PhysicsQ::piece_corners(Vec2 a, Vec2 b, float width) {
    const Vec2 d = a - b;
    const float s = d.y / d.x;
    // The normal's slope is -1/s, which a horizontal segment cannot supply, hence the separate
    // case. For a = (2, 0), b = (0, 0) and width 0.3, n becomes (0, 0.15) and the corners are (2,
    // 0.15), (0, 0.15), (0, -0.15), (2, -0.15). A vertical segment has an infinite s, so -1/s is 0
    // and n points along x.
    Vec2 n = s == 0 ? Vec2{0, 1} : Vec2{1, -1 / s};
    // A zero-length segment has a slope of 0/0 and no normal; like a vector too short to
    // normalise, it becomes (0, 0).
    const float len = n.length();
    n = len > 0.00001f ? n * (1 / len) : Vec2{0, 0};
    n = n * (width * 0.5f);
    return {a + n, b + n, b - n, a - n};
}

void PhysicsQ::AddJointPhysics(std::int32_t i) {
    if (i == 0) return;
    GameObject& piece = engine().create_object("Col_" + std::to_string(i));
    piece.set_parent(m_curLine.get(), true);
    m_joints[static_cast<std::size_t>(i)] = piece.handle();
    auto& collider = piece.add_component<PolygonCollider2D>();
    const Vec3 a = m_segmentPos[static_cast<std::size_t>(i - 1)];
    const Vec3 b = m_segmentPos[static_cast<std::size_t>(i)];
    collider.set_path(piece_corners(a.xy(), b.xy(), m_lineWidth));
}

void register_physics_q(Registry& r) {
    r.add<PhysicsQ>("PhysicsQ")
        .field("m_line", &PhysicsQ::m_line)
        .field("m_lineWidth", &PhysicsQ::m_lineWidth)
        .field("m_vertCount", &PhysicsQ::m_vertCount);
}

}  // namespace brimwell
