// The 2D physics of a scene, over Box2D: bodies (Rigidbody2D), colliders (circles, boxes,
// polygons), contacts and triggers delivered to scripts after each step, and point queries for
// the pointer. This header is the module's whole interface; register.h adds the components to
// a registry for the data files.
//
// Add it to an engine before building the scene:
//     engine.add_system(std::make_unique<PhysicsWorld>());
// Components find it through engine().system<PhysicsWorld>(); without one they do nothing.
//
// Layout: colliders without a body of their own (drawn line pieces, walls, cups) are shapes of
// one shared static Box2D body; one that starts moving (animation, a turning wheel, a re-parent)
// moves onto a kinematic body of its own that reaches each new placement in one step, so it
// carries and pushes what it touches. Only awake bodies are written back to their objects.
// Headless runs are deterministic: the same steps give the same results.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

class b2Body;
class b2Fixture;
class b2World;

namespace brimwell {

namespace physics_detail {
class ContactBook;
struct ShapeSet;
}  // namespace physics_detail

struct PhysicsWorldDef {
    Vec2 gravity{0, -9.81f};
    // Box2D's solver iterations per step: more is stiffer and costs more.
    int velocity_iterations = 8;
    int position_iterations = 3;
};

class PhysicsWorld : public EngineSystem {
  public:
    explicit PhysicsWorld(const PhysicsWorldDef& def = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 gravity() const;
    // Wakes every body, so that resting ones feel the change.
    void set_gravity(Vec2 gravity);

    // The collider under a world point, triggers included; of several, the one nearest the
    // camera (lowest world z), then the one that took part first. nullptr when there is none.
    // Cost: a tree query around the point and one test per shape near it.
    Collider2D* overlap_point(Vec2 world) const;
    // Every collider under the point, nearest the camera first.
    std::vector<Collider2D*> overlap_all(Vec2 world) const;

    // What Box2D holds at the moment (the shared static body included), for tests and the
    // scene-load check that nothing stale is left.
    int body_count() const;
    int shape_count() const;
    // Physics steps taken since the world was made.
    std::int64_t step_count() const { return steps_; }
    // Milliseconds Box2D's own step took (the call to b2World::Step, timed around it), summed
    // over every step so far: what the engine's physics would cost with nothing of its own
    // around Box2D.
    double box2d_ms() const { return box2d_ms_; }

    // One step: moves what scripts moved, steps Box2D, writes awake bodies back to their
    // objects, then delivers the contacts that began (never from inside Box2D).
    void physics_step(Engine& engine, float dt) override;
    // Drops what the old scene left behind (there should be nothing) and the contact records.
    void scene_loaded(Engine& engine) override;

  private:
    friend class Collider2D;
    friend class Rigidbody2D;

    // Taking part, and stopping.
    void add(Rigidbody2D& rb);
    void remove(Rigidbody2D& rb);
    void add(Collider2D& c);
    void remove(Collider2D& c);
    // Mounts a collider where it belongs now (its body, the shared static body, or nowhere).
    void mount(Collider2D& c);
    void unmount(Collider2D& c);
    // Builds a collider's shapes again where they stand (its outline or settings changed).
    void rebuild(Collider2D& c);
    void build_fixtures(Collider2D& c, b2Body* body, const physics_detail::Frame2& to_body);
    void destroy_fixtures(Collider2D& c);
    void refresh_fixture_settings(Collider2D& c);
    void refresh_mass(Rigidbody2D& rb);
    void apply_settings(Rigidbody2D& rb);
    // Everything in an object's tree stops taking part now (it was destroyed during a call).
    void retire_tree(GameObject& object);

    // The step's parts.
    void sync_body_in(Rigidbody2D& rb, float dt);
    void sync_collider_in(Collider2D& c, float dt);
    void sync_free_collider(Collider2D& c, float dt);
    void sync_attached_collider(Collider2D& c);
    void sync_bodies_out();
    void deliver(Engine& engine);

    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    std::unique_ptr<physics_detail::ContactBook> contacts_;
    std::unique_ptr<physics_detail::ShapeSet> scratch_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    PhysicsWorldDef def_;
    float last_dt_ = 1.0f / 60.0f;
    std::uint32_t next_id_ = 0;
    double box2d_ms_ = 0;
    std::int64_t steps_ = 0;
};

}  // namespace brimwell
