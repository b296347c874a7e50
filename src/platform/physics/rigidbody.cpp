/*
 * Stores a body's settings and velocity in plain fields and passes them on to Box2D while the
 * component is in a world. Changes made outside a world wait in the fields until
 * PhysicsWorld::add() builds a body from them, and PhysicsWorld::remove() copies the last velocity
 * back. Angular velocity is in degrees here and in radians inside Box2D.
 */
#include "platform/physics/rigidbody.h"

#include <box2d/b2_body.h>

#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/physics/physics_world.h"

namespace brimwell {
namespace {
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}  // namespace

void Rigidbody2D::on_enable() {
    if (PhysicsWorld* w = engine().system<PhysicsWorld>()) w->add(*this);
}

void Rigidbody2D::on_disable() {
    if (world_ != nullptr) world_->remove(*this);
}

void Rigidbody2D::on_destroy() {
    // If on_disable() has already run, world_ is null and nothing is removed twice.
    if (world_ != nullptr) world_->remove(*this);
}

void Rigidbody2D::set_body_type(BodyType type) {
    body_type_ = type;
    // The field is set first, because apply_settings() reads the whole set of settings from the
    // component again.
    if (world_ != nullptr) world_->apply_settings(*this);
}

void Rigidbody2D::set_gravity_scale(float scale) {
    gravity_scale_ = scale;
    if (world_ != nullptr) world_->apply_settings(*this);
}

void Rigidbody2D::set_mass(float mass) {
    mass_ = mass;
    if (world_ != nullptr) world_->apply_settings(*this);
}

void Rigidbody2D::set_linear_drag(float drag) {
    linear_drag_ = drag;
    if (world_ != nullptr) world_->apply_settings(*this);
}

void Rigidbody2D::set_angular_drag(float drag) {
    angular_drag_ = drag;
    if (world_ != nullptr) world_->apply_settings(*this);
}

void Rigidbody2D::set_fixed_rotation(bool fixed) {
    fixed_rotation_ = fixed;
    if (world_ != nullptr) world_->apply_settings(*this);
}

void Rigidbody2D::set_bullet(bool bullet) {
    bullet_ = bullet;
    if (world_ != nullptr) world_->apply_settings(*this);
}

Vec2 Rigidbody2D::velocity() const {
    // While a body exists Box2D owns the velocity, and the field may be out of date.
    if (body_ == nullptr) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::set_velocity(Vec2 velocity) {
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) return;
    velocity_ = velocity;
    if (body_ != nullptr) body_->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angular_velocity() const {
    return body_ != nullptr ? body_->GetAngularVelocity() * kRadToDeg : angular_velocity_;
}

void Rigidbody2D::set_angular_velocity(float degrees_per_second) {
    if (!std::isfinite(degrees_per_second)) return;
    angular_velocity_ = degrees_per_second;
    // Dividing by the degrees-per-radian factor converts back: 180 becomes about 3.14.
    if (body_ != nullptr) body_->SetAngularVelocity(degrees_per_second / kRadToDeg);
}

void Rigidbody2D::add_force(Vec2 force) {
    // Forces add up until the next step applies and clears the sum: (1, 0) and then (2, 0) act as
    // (3, 0). Without a body the sum waits.
    force_ = force_ + force;
}

void Rigidbody2D::add_impulse(Vec2 impulse) {
    if (!std::isfinite(impulse.x) || !std::isfinite(impulse.y)) return;
    if (body_ != nullptr) {
        body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
        return;
    }
    const float mass = std::isfinite(mass_) && mass_ > 1e-4f ? mass_ : 1e-4f;
    // With no body to push, the impulse becomes a velocity change at once: an impulse of 4 on mass
    // 2 adds 2. The lower bound on mass prevents a division by zero.
    velocity_ = velocity_ + impulse * (1.0f / mass);
}

bool Rigidbody2D::is_awake() const {
    return body_ != nullptr && body_->IsAwake();
}

void register_rigidbody(Registry& registry) {
    registry.add<Rigidbody2D>("Rigidbody2D")
        .enum_field("body_type", &Rigidbody2D::body_type_, {"dynamic", "kinematic", "static"})
        .field("gravity_scale", &Rigidbody2D::gravity_scale_)
        .field("mass", &Rigidbody2D::mass_)
        .field("linear_drag", &Rigidbody2D::linear_drag_)
        .field("angular_drag", &Rigidbody2D::angular_drag_)
        .field("fixed_rotation", &Rigidbody2D::fixed_rotation_)
        .field("bullet", &Rigidbody2D::bullet_);
}

}  // namespace brimwell
