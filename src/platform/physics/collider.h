// Colliders: the shapes objects collide with, or, as triggers, the areas that report what enters
// them. Part of the physics module's interface (physics_world.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/frame2d.h"

class b2Body;
class b2Fixture;

namespace brimwell {

class PhysicsWorld;
class Registry;
class Rigidbody2D;

namespace physics_detail {
struct ShapeSet;
class ContactBook;
}  // namespace physics_detail

// A collider belongs to the Rigidbody2D on its object or on its nearest ancestor, and moves
// with it; with no body above it, it is a fixed obstacle (a line piece, a wall, a cup) that
// still follows its object when that moves, turns or is re-parented, and then carries and
// pushes what it meets. Its shape follows its object's world placement: position, turn about z,
// scale, and the narrowing of a turn about x or y. A collider takes part while it is enabled on
// an active object (and its body, if it has one, is enabled too).
class Collider2D : public Component {
  public:
    // A trigger reports entries (on_trigger_enter, on both objects) and stops nothing; a solid
    // collider stops what it meets and reports on_collision_enter on both objects.
    bool is_trigger() const { return is_trigger_; }
    void set_trigger(bool trigger);
    // Surface friction (0: ice) and bounciness (0: no bounce, 1: full bounce). Negative
    // values count as 0.
    float friction() const { return friction_; }
    void set_friction(float friction);
    float bounciness() const { return bounciness_; }
    void set_bounciness(float bounciness);

    // The body it moves with, or nullptr for a fixed obstacle (or while it takes no part).
    Rigidbody2D* attached_rigidbody() const;
    // The Box2D shapes it is made of at the moment: 0 when it takes no part or its outline has
    // no usable area (it then collides with nothing), more than 1 for a split polygon.
    int shape_count() const { return static_cast<int>(fixtures_.size()); }
    // Whether a world point lies inside it (triggers too). Cost: one test per shape.
    bool overlap_point(Vec2 world) const;

  protected:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    // The outline changed: build the shapes again (cheap when the collider takes no part).
    void reshape();

  private:
    friend class PhysicsWorld;
    friend class physics_detail::ContactBook;
    friend void register_colliders(Registry&);

    // The collider's shapes, with its object's local plane mapped into its body's frame.
    virtual void build(const physics_detail::Frame2& to_body,
                       physics_detail::ShapeSet& out) const = 0;

    enum class Mount : std::uint8_t { None, Ground, Mover, Body, Dormant };

    bool is_trigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0;

    PhysicsWorld* world_ = nullptr;
    std::size_t slot_ = 0;
    std::uint32_t id_ = 0;  // new on every activation, for the contact book
    Mount mount_ = Mount::None;
    Rigidbody2D* body_ = nullptr;  // Body and Dormant: the owning component
    b2Body* mover_ = nullptr;      // Mover: its own kinematic body
    std::vector<b2Fixture*> fixtures_;
    std::uint64_t key_ = 0;  // placement fingerprint when last looked at
    // Where the shapes were built: the pose they stand at (Ground and Mover; Body: the body's
    // frame) and the map from the object's plane into that pose.
    physics_detail::Pose2 pose_;
    physics_detail::Frame2 shape_;
    bool moving_ = false;  // a mover heading for its object's new placement
};

// A circle of `radius` around `offset` (local units); scaled by the larger of its object's x
// and y scales.
class CircleCollider2D : public Collider2D {
  public:
    float radius() const { return radius_; }
    void set_radius(float radius);
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset);

  private:
    friend void register_colliders(Registry&);
    void build(const physics_detail::Frame2& to_body, physics_detail::ShapeSet& out) const override;
    float radius_ = 0.5f;
    Vec2 offset_;
};

// A rectangle of `size` centred on `offset` (local units).
class BoxCollider2D : public Collider2D {
  public:
    Vec2 size() const { return size_; }
    void set_size(Vec2 size);
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset);

  private:
    friend void register_colliders(Registry&);
    void build(const physics_detail::Frame2& to_body, physics_detail::ShapeSet& out) const override;
    Vec2 size_{1, 1};
    Vec2 offset_;
};

// A closed outline of corners in local units, either winding; concave outlines and outlines of
// more than 8 corners are split into convex pieces. An outline without area (corners on one
// spot or on one line, or closer together than Box2D can tell apart, 0.005 units) collides
// with nothing. Data files write the corners as one flat list "points": [x0, y0, x1, y1, ...].
class PolygonCollider2D : public Collider2D {
  public:
    std::vector<Vec2> path() const;
    // Replaces the outline; the shapes follow at once. Cost: the split, O(n^2) in the corners.
    void set_path(const std::vector<Vec2>& corners);

  private:
    friend void register_colliders(Registry&);
    void build(const physics_detail::Frame2& to_body, physics_detail::ShapeSet& out) const override;
    std::vector<float> points_;  // x0, y0, x1, y1, ...
};

// Registers the three colliders, with the settings they share.
void register_colliders(Registry& registry);

}  // namespace brimwell
