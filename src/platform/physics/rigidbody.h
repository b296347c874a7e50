// A physics body for an object: it falls, is pushed, and carries the colliders on its object
// and below it (down to the next body). Part of the physics module's interface (physics_world.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/frame2d.h"

class b2Body;

namespace brimwell {

class Collider2D;
class PhysicsWorld;
class Registry;

// Dynamic bodies fall and collide; kinematic ones move only by their velocity (or by their
// object being moved) and push dynamic ones; static ones stay where their object puts them.
enum class BodyType : std::int32_t { Dynamic, Kinematic, Static };

// The body lives while the component is enabled on an active object of an engine that has a
// PhysicsWorld; the settings below are kept meanwhile and apply when it comes back. After each
// physics step an awake body writes its position and turn to its object; moving the object
// from a script (a teleport) moves the body there, keeping its velocity.
class Rigidbody2D : public Component {
  public:
    BodyType body_type() const { return body_type_; }
    // Changing the type keeps the body's place and velocity.
    void set_body_type(BodyType type);
    // How strongly gravity pulls this body (1: fully; 0: floats).
    float gravity_scale() const { return gravity_scale_; }
    void set_gravity_scale(float scale);
    // The mass, as the data sets it; the colliders' sizes do not change it (values below
    // 0.0001 count as 0.0001). The colliders only place the centre of mass and shape the inertia.
    float mass() const { return mass_; }
    void set_mass(float mass);
    // Slowing of the motion and of the turning, per second (0: none; negative counts as 0).
    float linear_drag() const { return linear_drag_; }
    void set_linear_drag(float drag);
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float drag);
    // A body with fixed rotation never turns.
    bool fixed_rotation() const { return fixed_rotation_; }
    void set_fixed_rotation(bool fixed);
    // Continuous collision also against other moving bodies (Box2D's bullet); costs more per
    // step. Against fixed colliders and moving pieces every body is continuous anyway.
    bool bullet() const { return bullet_; }
    void set_bullet(bool bullet);

    // World units per second.
    Vec2 velocity() const;
    void set_velocity(Vec2 velocity);
    // Degrees per second, anticlockwise as the camera sees it.
    float angular_velocity() const;
    void set_angular_velocity(float degrees_per_second);
    // A force acting during the next physics step only (then it is gone): the velocity changes
    // by force * step / mass. Forces added before one step add up.
    void add_force(Vec2 force);
    // A change of momentum, now: the velocity changes by impulse / mass at once.
    void add_impulse(Vec2 impulse);
    // Whether Box2D is simulating the body at the moment (false while it sleeps at rest, or
    // while there is no body at all).
    bool is_awake() const;
    // Whether the body exists in the physics world at the moment.
    bool is_simulated() const { return body_ != nullptr; }

  protected:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

  private:
    friend class PhysicsWorld;
    friend void register_rigidbody(Registry&);

    // Settings, as the data files name them.
    BodyType body_type_ = BodyType::Dynamic;
    float gravity_scale_ = 1;
    float mass_ = 1;
    float linear_drag_ = 0;
    float angular_drag_ = 0.05f;
    bool fixed_rotation_ = false;
    bool bullet_ = false;

    // State while in a world.
    PhysicsWorld* world_ = nullptr;
    std::size_t slot_ = 0;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;  // mounted on this body
    std::uint64_t key_ = 0;               // placement fingerprint at the last sync
    physics_detail::Pose2 synced_;  // the body's pose when last written to or read from the object
    bool touched_ = false;  // a script moved, turned or scaled the object since the last step
    bool driven_ = false;   // a kinematic body heading for its object's new placement
    // Kept while there is no body, or until the next step.
    Vec2 force_;
    Vec2 velocity_;
    float angular_velocity_ = 0;
};

void register_rigidbody(Registry& registry);

}  // namespace brimwell
