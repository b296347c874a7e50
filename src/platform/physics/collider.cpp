/*
 * Passes colliders and their settings on to the physics world. Enabling adds a collider to the
 * PhysicsWorld system, and disabling or destroying removes it. The setters store their value first
 * and then call reshape, which has the world rebuild the shapes. The build methods map local
 * geometry through the given frame and add it to a ShapeSet, and register_colliders names the
 * stored fields for the registry.
 */
#include "platform/physics/collider.h"

#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape_builder.h"

namespace brimwell {

using physics_detail::Frame2;
using physics_detail::ShapeSet;

// ---- Collider2D ---------------------------------------------------------------------------

void Collider2D::on_enable() {
    if (PhysicsWorld* w = engine().system<PhysicsWorld>()) w->add(*this);
}

void Collider2D::on_disable() {
    if (world_ != nullptr) world_->remove(*this);
}

void Collider2D::on_destroy() {
    if (world_ != nullptr) world_->remove(*this);
}

void Collider2D::reshape() {
    // Without a world the new value is only stored, so settings can be changed before the collider
    // is enabled.
    if (world_ != nullptr) world_->rebuild(*this);
}

void Collider2D::set_trigger(bool trigger) {
    // An unchanged flag costs no rebuild; the other setters rebuild even for an equal value.
    if (trigger == is_trigger_) return;
    is_trigger_ = trigger;
    reshape();
}

void Collider2D::set_friction(float friction) {
    // Stored as given, so friction() also returns a negative value unchanged.
    friction_ = friction;
    reshape();
}

void Collider2D::set_bounciness(float bounciness) {
    bounciness_ = bounciness;
    reshape();
}

Rigidbody2D* Collider2D::attached_rigidbody() const {
    // mount_ decides, not body_ alone, because a Dormant collider also has its body_ set.
    return mount_ == Mount::Body ? body_ : nullptr;
}

bool Collider2D::overlap_point(Vec2 world) const {
    const b2Vec2 p(world.x, world.y);
    // One hit is enough, as a split polygon has several fixtures; with no fixtures the answer is
    // false.
    return std::any_of(fixtures_.begin(), fixtures_.end(),
                       [&](const b2Fixture* f) { return f->TestPoint(p); });
}

// ---- Shapes -------------------------------------------------------------------------------

void CircleCollider2D::set_radius(float radius) {
    radius_ = radius;
    reshape();
}

void CircleCollider2D::set_offset(Vec2 offset) {
    offset_ = offset;
    reshape();
}

void CircleCollider2D::build(const Frame2& to_body, ShapeSet& out) const {
    // A circle cannot become an ellipse, so the longer mapped axis sets its size: radius 0.5 under
    // scale (2, 3) gives 1.5. A turn about y shortens ex only, so under equal scales the circle
    // keeps its size.
    const float scale = std::max(to_body.ex.Length(), to_body.ey.Length());
    physics_detail::add_circle(to_body.apply({offset_.x, offset_.y}), radius_ * scale, out);
}

void BoxCollider2D::set_size(Vec2 size) {
    size_ = size;
    reshape();
}

void BoxCollider2D::set_offset(Vec2 offset) {
    offset_ = offset;
    reshape();
}

void BoxCollider2D::build(const Frame2& to_body, ShapeSet& out) const {
    const float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
    // Each corner is mapped on its own, since the frame may turn, stretch or skew the box. The
    // corners run anticlockwise in local units, and a mirroring frame makes them clockwise.
    const b2Vec2 corners[4] = {
        to_body.apply({offset_.x - hx, offset_.y - hy}),
        to_body.apply({offset_.x + hx, offset_.y - hy}),
        to_body.apply({offset_.x + hx, offset_.y + hy}),
        to_body.apply({offset_.x - hx, offset_.y + hy}),
    };
    physics_detail::add_convex(corners, out);
}

std::vector<Vec2> PolygonCollider2D::path() const {
    std::vector<Vec2> out;
    out.reserve(points_.size() / 2);
    // Reads whole pairs only: 7 numbers give 3 corners and the last number is ignored. build steps
    // the same way.
    for (std::size_t i = 0; i + 1 < points_.size(); i += 2)
        out.push_back({points_[i], points_[i + 1]});
    return out;
}

void PolygonCollider2D::set_path(const std::vector<Vec2>& corners) {
    points_.clear();
    points_.reserve(corners.size() * 2);
    for (Vec2 v : corners) {
        points_.push_back(v.x);
        points_.push_back(v.y);
    }
    reshape();
}

void PolygonCollider2D::build(const Frame2& to_body, ShapeSet& out) const {
    std::vector<b2Vec2> outline;
    outline.reserve(points_.size() / 2);
    for (std::size_t i = 0; i + 1 < points_.size(); i += 2) {
        outline.push_back(to_body.apply({points_[i], points_[i + 1]}));
    }
    physics_detail::add_outline(outline, out);
}

namespace {

// The settings every collider shares, handed in by the registering function (they are private).
struct ColliderFields {
    bool Collider2D::*is_trigger;
    float Collider2D::*friction;
    float Collider2D::*bounciness;
};

template <class C>
void collider_fields(TypeBuilder<C>& type, const ColliderFields& f) {
    // The template keyword is needed because the type of `type` depends on C; without it "<" would
    // be read as less-than.
    type.template field<bool>("is_trigger", f.is_trigger)
        .template field<float>("friction", f.friction)
        .template field<float>("bounciness", f.bounciness);
}

}  // namespace

void register_colliders(Registry& registry) {
    // Access to private members is checked where the pointers are formed, so this has to happen in
    // the befriended function; collider_fields is no friend.
    const ColliderFields shared{&Collider2D::is_trigger_, &Collider2D::friction_,
                                &Collider2D::bounciness_};
    auto circle = registry.add<CircleCollider2D>("CircleCollider2D");
    collider_fields(circle, shared);
    circle.field("radius", &CircleCollider2D::radius_).field("offset", &CircleCollider2D::offset_);

    auto box = registry.add<BoxCollider2D>("BoxCollider2D");
    collider_fields(box, shared);
    box.field("size", &BoxCollider2D::size_).field("offset", &BoxCollider2D::offset_);

    auto polygon = registry.add<PolygonCollider2D>("PolygonCollider2D");
    collider_fields(polygon, shared);
    polygon.field("points", &PolygonCollider2D::points_);
}

}  // namespace brimwell
