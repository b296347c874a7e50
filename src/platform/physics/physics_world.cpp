/*
 * Keeps a Box2D world and the game's objects in agreement. Before a step, placements that scripts
 * changed are read into bodies and colliders; after it, the poses of awake bodies are written back
 * to their objects, and then the entries noted during the step are sent to scripts. Changes are
 * found by comparing a stored chain_key with a fresh one, so whoever writes a placement here must
 * store the new key as well. A collider's fixtures hang on the shared ground body, on a kinematic
 * body of its own or on its Rigidbody2D's body, and its mount_ says which; a Dormant collider has
 * none and waits for its body.
 */
#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/contact_book.h"
#include "platform/physics/shape_builder.h"
#include "platform/physics/step_clock.h"

namespace brimwell {

using physics_detail::chain_key;
using physics_detail::Frame2;
using physics_detail::Pose2;
using physics_detail::wrap_turn_degrees;

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

b2Vec2 to_b2(Vec2 v) {
    return {v.x, v.y};
}

// Reads back the address that build_fixtures stores in the user data of the fixtures it makes.
Collider2D* owner(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

b2BodyType to_b2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// NaN and infinity become 0 as well: -0.3, NaN and infinity all give 0, while 0.4 stays 0.4.
float non_negative(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

// The search starts at the object itself and does not ask whether the body takes part. A body that
// is switched off still claims the colliders below it, and mount then leaves them Dormant instead
// of turning them into fixed obstacles.
Rigidbody2D* nearest_body(const GameObject& o) {
    for (const GameObject* g = &o; g != nullptr; g = g->parent()) {
        if (auto* rb = g->get_component<Rigidbody2D>()) return rb;
    }
    return nullptr;
}

// The frame a pose and a map into it stand for, in the world.
Frame2 compose(const Pose2& pose, const Frame2& f) {
    // The reverse of relative(): turn by the pose's angle, then shift by its position. rebuild
    // needs it for Ground colliders, whose fixtures are stored in world coordinates.
    const b2Rot r(pose.angle);
    return {b2Mul(r, f.ex), b2Mul(r, f.ey), b2Mul(r, f.t) + pose.p};
}

bool same_pose(const Pose2& a, const Pose2& b) {
    // The position tolerance grows with the coordinate: about 0.00001 near 0 and 0.01 at 999. The
    // angles are compared through wrap_angle, so turns of 10 and 370 degrees count as the same. A
    // NaN makes the poses differ.
    return std::fabs(a.p.x - b.p.x) <= 1e-5f * (1 + std::fabs(a.p.x)) &&
           std::fabs(a.p.y - b.p.y) <= 1e-5f * (1 + std::fabs(a.p.y)) &&
           std::fabs(physics_detail::wrap_angle(a.angle - b.angle)) <= 1e-6f;
}

// A shape that appears or vanishes under resting bodies must wake them: Box2D leaves sleeping
// bodies alone, and grains would hang in the air over a removed piece.
void wake_around(b2World& world, const b2Fixture& f) {
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* other) override {
            // Returning true keeps the query going, so that all the bodies around the shape are
            // reached and not just the first.
            b2Body* b = other->GetBody();
            if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
            return true;
        }
    } waker;
    for (int i = 0; i < f.GetShape()->GetChildCount(); ++i) {
        world.QueryAABB(&waker, f.GetAABB(i));
    }
}

// Sends a kinematic body to `target` within one step: the velocity that gets it there, so that it
// carries and pushes what it touches on the way. A jump longer than Box2D lets a body travel in
// one step (2 units, a quarter turn) is a teleport instead.
void drive(b2Body& b, const Pose2& target, float dt) {
    const b2Vec2 d = target.p - b.GetPosition();
    // The short way round: from 350 degrees to a target of -5 the raw difference is -355, which
    // wraps to a turn of 5.
    const float turn = physics_detail::wrap_angle(target.angle - b.GetAngle());
    // Both limits sit just under Box2D's own, which would cut a faster body short of its target.
    // With a squared limit of 4, 0.98 * 4 = 3.92, so a jump of about 1.98 units already teleports.
    if (d.LengthSquared() >= 0.98f * b2_maxTranslationSquared ||
        std::fabs(turn) >= 0.99f * b2_maxRotation) {
        // The turn is added to the present angle, which may have grown past a full circle, so the
        // angle does not jump by whole turns.
        b.SetTransform(target.p, b.GetAngle() + turn);
        b.SetLinearVelocity({0, 0});
        b.SetAngularVelocity(0);
        // Setting a zero velocity does not wake a body. Contacts between two sleeping bodies are
        // not updated, so a body asleep here would go unnoticed by sleepers at its new place.
        b.SetAwake(true);
        return;
    }
    // A move of 0.1 units with dt 0.02 becomes a velocity of 5 units per second.
    const float inv = 1.0f / dt;
    b.SetLinearVelocity(inv * d);
    b.SetAngularVelocity(turn * inv);
}

void stop(b2Body& b) {
    // Box2D applies neither damping nor contact forces to a kinematic body, so a driven one would
    // go on past its target at the same speed.
    b.SetLinearVelocity({0, 0});
    b.SetAngularVelocity(0);
}

// The world placement of the parent that bodies are written back under, kept for a whole pass
// over the bodies: grains share one parent, whose chain would otherwise be composed again for
// each of them. Valid while the parent's placement version stays the same.
struct ParentPlacement {
    const GameObject* parent = nullptr;
    unsigned version = 0;
    Placement world;
    // The parent's turn about z in degrees, when it turns about z alone.
    float z_degrees = 0;

    const ParentPlacement& of(const GameObject& p) {
        if (parent != &p || version != p.transform().version()) {
            parent = &p;
            version = p.transform().version();
            world = p.transform().world();
            // A pure z turn by an angle has z = sin(angle / 2) and w = cos(angle / 2). For 90
            // degrees both are about 0.707, atan2 gives 45 and doubling gives 90. With any x or y
            // turn the value means nothing, and write_placement checks for that before using it.
            z_degrees = 2 * std::atan2(world.rotation.z, world.rotation.w) * kRadToDeg;
        }
        return *this;
    }
};

// Writes a body's pose to its object, keeping the object's z and its turns about x and y.
void write_placement(Transform& t, b2Vec2 p, float angle, bool turned, ParentPlacement& cache) {
    const GameObject* parent = t.game_object().parent();
    if (parent == nullptr) {
        // Without a parent, local and world placement are the same, so the pose goes in directly.
        t.set_local_position({p.x, p.y, t.local_position().z});
        if (turned) {
            Vec3 e = t.local_euler_angles();
            e.z = wrap_turn_degrees(angle * kRadToDeg);
            t.set_local_euler_angles(e);
        }
        return;
    }
    const ParentPlacement& pp = cache.of(*parent);
    const Placement& pw = pp.world;
    // The object's present world z is worked out first, because unapply needs a full world point.
    // Under a tilted parent, keeping the local z instead would shift the object's depth as it
    // moves in x and y.
    const float z = pw.apply(t.local_position()).z;
    t.set_local_position(pw.unapply({p.x, p.y, z}));
    if (!turned) return;
    Vec3 e = t.local_euler_angles();
    // With the body at 20 degrees and the parent at 30, the difference is -10 and is stored as
    // 350.
    if (pw.rotation.x == 0 && pw.rotation.y == 0 && e.x == 0 && e.y == 0) {
        // The parent turns about z only: the local turn is the difference.
        e.z = wrap_turn_degrees(angle * kRadToDeg - pp.z_degrees);
        t.set_local_euler_angles(e);
        return;
    }
    // With a tilt in the parent or the object, turns about z no longer simply subtract, so only z
    // of the world angles is replaced and the transform works out the local turn.
    Vec3 we = t.euler_angles();
    we.z = wrap_turn_degrees(angle * kRadToDeg);
    t.set_euler_angles(we);
}

template <class T>
void take_slot(std::vector<T*>& list, T& item, std::size_t& slot) {
    // The item remembers its own index, which lets free_slot take it out without a search.
    slot = list.size();
    list.push_back(&item);
}

// Removes in constant time by moving the last item into the gap: freeing slot 1 of A, B, C, D
// leaves A, D, C with D's slot set to 1. The order of the list changes, so a loop that removes
// item i must look at index i again before moving on. Freeing the last item just assigns it to
// itself before the pop. The list must not be empty.
template <class T>
void free_slot(std::vector<T*>& list, std::size_t slot, std::size_t T::*slot_member) {
    T* last = list.back();
    list[slot] = last;
    last->*slot_member = slot;
    list.pop_back();
}

}  // namespace

// ---- The world ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsWorldDef& def)
    : world_(std::make_unique<b2World>(to_b2(def.gravity))),
      contacts_(std::make_unique<physics_detail::ContactBook>()),
      scratch_(std::make_unique<physics_detail::ShapeSet>()),
      def_(def) {
    world_->SetContactListener(contacts_.get());
    b2BodyDef ground;
    ground.type = b2_staticBody;
    // The ground body stays at the origin without a turn, so its local coordinates are world
    // coordinates.
    ground_ = world_->CreateBody(&ground);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world forget it; Box2D frees everything at once.
    for (Collider2D* c : colliders_) {
        c->world_ = nullptr;
        c->mount_ = Collider2D::Mount::None;
        c->fixtures_.clear();
        c->mover_ = nullptr;
        c->body_ = nullptr;
    }
    for (Rigidbody2D* rb : bodies_) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
        rb->colliders_.clear();
    }
    // Done in the destructor's body, so the world is gone before the contact book and other
    // members are destroyed.
    world_->SetContactListener(nullptr);
    world_.reset();
}

Vec2 PhysicsWorld::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::set_gravity(Vec2 gravity) {
    world_->SetGravity(to_b2(gravity));
    for (b2Body* b = world_->GetBodyList(); b != nullptr; b = b->GetNext()) {
        // Sleeping bodies are left out of the simulation and would ignore the new gravity until
        // something touched them.
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
    }
}

int PhysicsWorld::body_count() const {
    // Counts the ground body and the movers' kinematic bodies too, not only those of Rigidbody2D
    // components.
    return world_->GetBodyCount();
}

int PhysicsWorld::shape_count() const {
    int n = 0;
    for (const b2Body* b = world_->GetBodyList(); b != nullptr; b = b->GetNext()) {
        for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext())
            ++n;
    }
    return n;
}

// The box query yields candidates and TestPoint decides. The result is sorted by world z, smallest
// first, and by activation for equal z, so it does not depend on the order in which Box2D's tree
// reports fixtures. overlap_point returns the first of them.
std::vector<Collider2D*> PhysicsWorld::overlap_all(Vec2 world) const {
    struct Query : b2QueryCallback {
        b2Vec2 point;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = owner(f);
            if (c == nullptr || c->game_object().is_destroyed() || !f->TestPoint(point)) {
                return true;
            }
            // A split polygon has several fixtures, and a point on a seam can lie in more than
            // one; the collider is still listed once.
            if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
            return true;
        }
    } query;
    query.point = to_b2(world);
    if (!std::isfinite(world.x) || !std::isfinite(world.y)) return {};
    // The margin only makes the query box larger than a point. It cannot add a wrong hit, since
    // each candidate must still pass TestPoint.
    constexpr float kReach = 1e-4f;
    b2AABB box;
    box.lowerBound = query.point - b2Vec2(kReach, kReach);
    box.upperBound = query.point + b2Vec2(kReach, kReach);
    world_->QueryAABB(&query, box);
    struct Ranked {
        float z;
        std::uint32_t id;
        Collider2D* c;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(query.found.size());
    for (Collider2D* c : query.found)
        ranked.push_back({c->transform().position().z, c->id_, c});
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.z != b.z ? a.z < b.z : a.id < b.id;
    });
    std::vector<Collider2D*> out;
    out.reserve(ranked.size());
    for (const Ranked& r : ranked)
        out.push_back(r.c);
    return out;
}

Collider2D* PhysicsWorld::overlap_point(Vec2 world) const {
    const auto all = overlap_all(world);
    return all.empty() ? nullptr : all.front();
}

// ---- Taking part ----------------------------------------------------------------------------

void PhysicsWorld::add(Rigidbody2D& rb) {
    if (rb.world_ == this) return;
    rb.world_ = this;
    take_slot(bodies_, rb, rb.slot_);

    GameObject& o = rb.game_object();
    Pose2 pose = physics_detail::pose_of(o.transform().world());
    // Box2D asserts that the numbers in a body definition are finite, so an unusable pose becomes
    // the origin, and unusable velocities are zeroed below.
    if (!physics_detail::finite(pose)) pose = {};
    b2BodyDef bd;
    bd.type = to_b2(rb.body_type_);
    bd.position = pose.p;
    bd.angle = pose.angle;
    // remove() saves both velocities in these fields, so a body switched off and on again carries
    // on at its old speed.
    bd.linearVelocity = to_b2(rb.velocity_);
    bd.angularVelocity = rb.angular_velocity_ * kDegToRad;
    bd.linearDamping = non_negative(rb.linear_drag_);
    bd.angularDamping = non_negative(rb.angular_drag_);
    bd.gravityScale = std::isfinite(rb.gravity_scale_) ? rb.gravity_scale_ : 1.0f;
    bd.fixedRotation = rb.fixed_rotation_;
    bd.bullet = rb.bullet_;
    if (!std::isfinite(bd.linearVelocity.x) || !std::isfinite(bd.linearVelocity.y)) {
        bd.linearVelocity.SetZero();
    }
    if (!std::isfinite(bd.angularVelocity)) bd.angularVelocity = 0;
    rb.body_ = world_->CreateBody(&bd);
    rb.key_ = chain_key(&o, nullptr);
    // Read back from the body because sync_bodies_out compares with exact equality; an untouched
    // body must match to the last bit.
    rb.synced_ = {rb.body_->GetPosition(), rb.body_->GetAngle()};
    rb.touched_ = false;
    rb.driven_ = false;

    // Colliders here and below whose nearest body this now is move onto it.
    std::vector<GameObject*> stack{&o};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (const auto& comp : g->components()) {
            auto* c = component_cast<Collider2D>(comp.get());
            if (c == nullptr || c->world_ != this) continue;
            if (c->mount_ == Collider2D::Mount::Body && c->body_ == &rb) continue;
            // The walk goes on below nested bodies too, and this test leaves their colliders with
            // them.
            if (nearest_body(*g) != &rb) continue;
            unmount(*c);
            mount(*c);
        }
        for (const auto& child : g->children())
            stack.push_back(child.get());
    }
    // mount() has refreshed the mass for the colliders it attached; this call covers a body that
    // got none.
    refresh_mass(rb);
}

void PhysicsWorld::remove(Rigidbody2D& rb) {
    if (rb.world_ != this) return;
    b2Body* b = rb.body_;
    // Read before the b2Body is destroyed; add() starts the next body with these values.
    const b2Vec2 v = b->GetLinearVelocity();
    rb.velocity_ = {v.x, v.y};
    rb.angular_velocity_ = b->GetAngularVelocity() * kRadToDeg;
    // Its colliders wait for it to come back.
    const auto mounted = std::move(rb.colliders_);
    rb.colliders_.clear();
    for (Collider2D* c : mounted) {
        // The fixtures go one by one before the body does, so that each collider's list is emptied
        // and sleeping neighbours are woken.
        destroy_fixtures(*c);
        c->mount_ = Collider2D::Mount::Dormant;
        c->body_ = &rb;
        // A Dormant collider's key runs up to the root, unlike the key of an attached one, because
        // sync_collider_in compares it with a key of that kind.
        c->key_ = chain_key(&c->game_object(), nullptr);
    }
    world_->DestroyBody(b);
    rb.body_ = nullptr;
    free_slot(bodies_, rb.slot_, &Rigidbody2D::slot_);
    rb.world_ = nullptr;
}

void PhysicsWorld::add(Collider2D& c) {
    if (c.world_ == this) return;
    c.world_ = this;
    take_slot(colliders_, c, c.slot_);
    // The id is given here and not in mount(), so a collider that is re-parented or rebuilt keeps
    // it and stays the same partner in the contact book.
    c.id_ = ++next_id_;
    mount(c);
}

void PhysicsWorld::remove(Collider2D& c) {
    if (c.world_ != this) return;
    unmount(c);
    free_slot(colliders_, c.slot_, &Collider2D::slot_);
    c.world_ = nullptr;
}

// Picks the mount from the nearest body: none gives Ground, one in the world gives Body, one
// switched off gives Dormant. It expects a collider without fixtures, so an already mounted one
// has to go through unmount first. Mover is not chosen here; sync_free_collider switches to it at
// the first move.
void PhysicsWorld::mount(Collider2D& c) {
    GameObject& o = c.game_object();
    Rigidbody2D* rb = nearest_body(o);
    c.moving_ = false;
    if (rb != nullptr) {
        c.body_ = rb;
        // body_ is kept although there is nothing to attach to yet. When the body joins the world,
        // its add() walks the tree and mounts the collider again.
        if (rb->body_ == nullptr) {
            c.mount_ = Collider2D::Mount::Dormant;
            c.key_ = chain_key(&o, nullptr);
            return;
        }
        c.mount_ = Collider2D::Mount::Body;
        rb->colliders_.push_back(&c);
        // The key stops below the body's object, so the body's own motion does not make its
        // colliders look changed at every step.
        c.key_ = chain_key(&o, &rb->game_object());
        c.pose_ = physics_detail::pose_of(rb->game_object().transform().world());
        // The collider as its body sees it: with an unturned body at (2, 0) and the collider's
        // object at (5, 0), the offset is (3, 0).
        c.shape_ =
            physics_detail::relative(c.pose_, physics_detail::world_frame(o.transform().world()));
        build_fixtures(c, rb->body_, c.shape_);
        refresh_mass(*rb);
        return;
    }
    c.body_ = nullptr;
    c.mount_ = Collider2D::Mount::Ground;
    c.key_ = chain_key(&o, nullptr);
    const Placement w = o.transform().world();
    c.pose_ = physics_detail::pose_of(w);
    const Frame2 world = physics_detail::world_frame(w);
    c.shape_ = physics_detail::relative(c.pose_, world);
    // The ground body takes the world frame itself. pose_ and shape_ hold the same placement in
    // two parts, so that a later change can be told as a move or a new shape.
    build_fixtures(c, ground_, world);
}

void PhysicsWorld::unmount(Collider2D& c) {
    switch (c.mount_) {
        case Collider2D::Mount::Body: {
            Rigidbody2D& rb = *c.body_;
            // Only the mount is undone: the collider keeps its place in colliders_ and its world_,
            // so the caller must mount it again or free its slot.
            std::erase(rb.colliders_, &c);
            destroy_fixtures(c);
            refresh_mass(rb);
            break;
        }
        case Collider2D::Mount::Ground:
            destroy_fixtures(c);
            break;
        case Collider2D::Mount::Mover:
            destroy_fixtures(c);
            world_->DestroyBody(c.mover_);
            c.mover_ = nullptr;
            break;
        case Collider2D::Mount::Dormant:
        case Collider2D::Mount::None:
            break;
    }
    c.mount_ = Collider2D::Mount::None;
    c.body_ = nullptr;
    c.moving_ = false;
}

// Replaces the fixtures after a change of outline or settings and keeps the mount. It works from
// the stored pose_ and shape_, so a caller with a new placement must store that first.
void PhysicsWorld::rebuild(Collider2D& c) {
    switch (c.mount_) {
        case Collider2D::Mount::Body:
            destroy_fixtures(c);
            build_fixtures(c, c.body_->body_, c.shape_);
            refresh_mass(*c.body_);
            // build_fixtures does not wake anything for a dynamic body, so a resting one is woken
            // here to react to its new shape.
            c.body_->body_->SetAwake(true);
            break;
        case Collider2D::Mount::Ground:
            destroy_fixtures(c);
            build_fixtures(c, ground_, compose(c.pose_, c.shape_));
            break;
        case Collider2D::Mount::Mover:
            destroy_fixtures(c);
            build_fixtures(c, c.mover_, c.shape_);
            break;
        case Collider2D::Mount::Dormant:
        case Collider2D::Mount::None:
            break;
    }
}

void PhysicsWorld::build_fixtures(Collider2D& c, b2Body* body, const Frame2& to_body) {
    // Cleared before the finite test, so an unusable frame leaves no shapes and the collider ends
    // up without fixtures instead of with those of the previous collider.
    scratch_->clear();
    if (physics_detail::finite(to_body)) c.build(to_body, *scratch_);
    b2FixtureDef fd;
    fd.friction = non_negative(c.friction_);
    fd.restitution = non_negative(c.bounciness_);
    fd.isSensor = c.is_trigger_;
    fd.density = 1;  // places the centre of mass; the body's mass comes from its data
    fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    // An awake dynamic body gets its own contacts updated. A fixture on a static or kinematic body
    // may have only sleepers around it, and these have to be woken.
    const bool wake = body->GetType() != b2_dynamicBody;
    auto add = [&](const b2Shape& s) {
        fd.shape = &s;
        // CreateFixture copies the shape, so the scratch shapes can be used again for the next
        // collider.
        b2Fixture* f = body->CreateFixture(&fd);
        c.fixtures_.push_back(f);
        if (wake) wake_around(*world_, *f);
    };
    for (const auto& s : scratch_->circles)
        add(s);
    for (const auto& s : scratch_->polygons)
        add(s);
}

void PhysicsWorld::destroy_fixtures(Collider2D& c) {
    for (b2Fixture* f : c.fixtures_) {
        // Must come before the fixture is destroyed, since the area to wake is read from it.
        wake_around(*world_, *f);
        f->GetBody()->DestroyFixture(f);
    }
    c.fixtures_.clear();
}

void PhysicsWorld::refresh_mass(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (b == nullptr || b->GetType() != b2_dynamicBody) return;
    // The shapes place the centre and shape the inertia; the data sets the mass.
    b->ResetMassData();
    // These figures come from areas at density 1, and the area of triggers counts too.
    b2MassData md;
    b->GetMassData(&md);
    // The floor matters because SetMassData replaces a mass of 0 or less with 1, which would make
    // a nearly weightless body heavy.
    const float mass = std::isfinite(rb.mass_) ? std::max(rb.mass_, 1e-4f) : 1.0f;
    if (md.mass > 0) {
        // Inertia grows in step with mass: shapes of total area 4 with a mass of 2 in the data get
        // half the computed inertia. The centre stays where it is.
        md.I *= mass / md.mass;
    } else {
        // Without any area the body acts as a point at its origin, and with no inertia contacts
        // cannot turn it.
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = mass;
    b->SetMassData(&md);
}

void PhysicsWorld::apply_settings(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    // Nothing is lost for a body that is switched off: add() reads the same fields when it joins.
    if (b == nullptr) return;
    b->SetType(to_b2(rb.body_type_));
    b->SetGravityScale(std::isfinite(rb.gravity_scale_) ? rb.gravity_scale_ : 1.0f);
    b->SetLinearDamping(non_negative(rb.linear_drag_));
    b->SetAngularDamping(non_negative(rb.angular_drag_));
    b->SetFixedRotation(rb.fixed_rotation_);
    b->SetBullet(rb.bullet_);
    // Has to follow SetType and SetFixedRotation, which both make Box2D compute the mass from the
    // densities again.
    refresh_mass(rb);
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
}

void PhysicsWorld::retire_tree(GameObject& object) {
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (const auto& comp : g->components()) {
            // The order within the tree does not matter. A collider whose body left first is
            // Dormant and has no fixtures to destroy, and remove() ignores components that are not
            // in this world.
            if (auto* c = component_cast<Collider2D>(comp.get())) remove(*c);
            if (auto* rb = component_cast<Rigidbody2D>(comp.get())) remove(*rb);
        }
        for (const auto& child : g->children())
            stack.push_back(child.get());
    }
}

// ---- One step -------------------------------------------------------------------------------

void PhysicsWorld::physics_step(Engine& engine, float dt) {
    // Written this way round so that NaN is turned away along with 0 and negative values; drive()
    // divides by dt.
    if (!(dt > 0)) return;
    // What scripts did since the last step: destroyed, moved, pushed.
    for (std::size_t i = 0; i < bodies_.size();) {
        Rigidbody2D& rb = *bodies_[i];
        if (rb.game_object().is_destroyed()) {
            remove(rb);  // the last body takes slot i
            continue;
        }
        sync_body_in(rb, dt);
        ++i;
    }
    // Runs after the bodies, because sync_attached_collider relies on the touched_ flag that
    // sync_body_in has just set.
    for (std::size_t i = 0; i < colliders_.size();) {
        Collider2D& c = *colliders_[i];
        if (c.game_object().is_destroyed()) {
            remove(c);
            continue;
        }
        sync_collider_in(c, dt);
        ++i;
    }

    const double before = physics_detail::step_clock_ms();
    world_->Step(dt, def_.velocity_iterations, def_.position_iterations);
    box2d_ms_ += physics_detail::step_clock_ms() - before;
    ++steps_;

    sync_bodies_out();
    // Scripts run only now: Box2D forbids creating or destroying bodies and fixtures during its
    // step, and the objects already stand at their new places.
    deliver(engine);
}

void PhysicsWorld::sync_body_in(Rigidbody2D& rb, float dt) {
    b2Body& b = *rb.body_;
    GameObject& o = rb.game_object();
    const std::uint64_t key = chain_key(&o, nullptr);
    rb.touched_ = key != rb.key_;
    if (rb.touched_) {
        rb.key_ = key;
        const Pose2 pose = physics_detail::pose_of(o.transform().world());
        // The key also changes for things that leave the pose alone, such as a new z or scale.
        // Those must not teleport a body or cut its motion.
        if (physics_detail::finite(pose) && !same_pose(pose, {b.GetPosition(), b.GetAngle()})) {
            if (b.GetType() == b2_kinematicBody) {
                drive(b, pose, dt);
                rb.driven_ = true;
            } else {
                // A teleport: the new place, the same velocity.
                b.SetTransform(
                    pose.p, b.GetAngle() + physics_detail::wrap_angle(pose.angle - b.GetAngle()));
                if (b.GetType() != b2_staticBody) b.SetAwake(true);
            }
            // After a teleport this is the new place, but after drive() still the old one, so
            // sync_bodies_out sees the driven body's motion and writes it back.
            rb.synced_ = {b.GetPosition(), b.GetAngle()};
        } else if (rb.driven_) {
            stop(b);
            rb.driven_ = false;
        }
    } else if (rb.driven_) {
        // The velocity from drive() is meant for one step. With no new placement from the script,
        // the body has arrived.
        stop(b);
        rb.driven_ = false;
    }
    if (rb.force_.x != 0 || rb.force_.y != 0) {
        if (std::isfinite(rb.force_.x) && std::isfinite(rb.force_.y)) {
            b.ApplyForceToCenter(to_b2(rb.force_), true);
        }
        // The force counts for one step, and an unusable one is dropped instead of being tried
        // again.
        rb.force_ = {};
    }
}

void PhysicsWorld::sync_collider_in(Collider2D& c, float dt) {
    switch (c.mount_) {
        case Collider2D::Mount::Ground:
        case Collider2D::Mount::Mover:
            sync_free_collider(c, dt);
            break;
        case Collider2D::Mount::Body:
            sync_attached_collider(c);
            break;
        case Collider2D::Mount::Dormant: {
            // Re-parented away from its sleeping body?
            const std::uint64_t key = chain_key(&c.game_object(), nullptr);
            // A mere move changes the key too; mounting then finds the same absent body and just
            // stores the new key.
            if (key != c.key_) {
                unmount(c);
                mount(c);
            }
            break;
        }
        case Collider2D::Mount::None:
            break;
    }
}

void PhysicsWorld::sync_free_collider(Collider2D& c, float dt) {
    GameObject& o = c.game_object();
    const std::uint64_t key = chain_key(&o, nullptr);
    if (key == c.key_) {
        if (c.moving_) {
            stop(*c.mover_);  // it reached its placement in the last step
            c.moving_ = false;
        }
        return;
    }
    c.key_ = key;
    if (nearest_body(o) != nullptr) {  // re-parented under a body
        unmount(c);
        mount(c);
        return;
    }
    const Placement w = o.transform().world();
    const Pose2 pose = physics_detail::pose_of(w);
    const Frame2 shape = physics_detail::relative(pose, physics_detail::world_frame(w));
    if (!physics_detail::finite(pose) || !physics_detail::finite(shape)) return;
    // The shape is relative to the object's own pose, so moving from (0, 0) to (3, 0) or turning
    // about z leaves it equal. A change of scale or a tilt makes it differ and calls for new
    // fixtures.
    const bool reshaped = !physics_detail::nearly_equal(shape, c.shape_);
    if (!reshaped && same_pose(pose, c.pose_)) {
        if (c.moving_) {
            stop(*c.mover_);
            c.moving_ = false;
        }
        return;
    }

    if (c.mount_ == Collider2D::Mount::Ground) {
        // It starts moving: onto a kinematic body of its own, standing where it stood.
        destroy_fixtures(c);
        b2BodyDef bd;
        bd.type = b2_kinematicBody;
        // Starting at the old pose gives drive() a distance to cover. Created at the new one, the
        // body would have no velocity and would not carry or push anything.
        bd.position = c.pose_.p;
        bd.angle = c.pose_.angle;
        c.mover_ = world_->CreateBody(&bd);
        c.mount_ = Collider2D::Mount::Mover;
        c.shape_ = shape;
        build_fixtures(c, c.mover_, shape);
    } else if (reshaped) {
        destroy_fixtures(c);
        c.shape_ = shape;
        build_fixtures(c, c.mover_, shape);
    }
    // This is the target, not where the mover stands now, so the next change is measured from
    // where the object was last seen.
    c.pose_ = pose;
    drive(*c.mover_, pose, dt);
    c.moving_ = true;
}

void PhysicsWorld::sync_attached_collider(Collider2D& c) {
    Rigidbody2D& rb = *c.body_;
    GameObject& o = c.game_object();
    GameObject& body_object = rb.game_object();
    // The collider's key leaves out the body's own object, so a new scale or tilt there shows only
    // through touched_.
    bool changed = rb.touched_;
    if (&o != &body_object) {
        bool below = false;
        const std::uint64_t key = chain_key(&o, &body_object, &below);
        if (key != c.key_) {
            // Either the body is no longer above the collider, or another body now sits between
            // them.
            if (!below || nearest_body(o) != &rb) {  // re-parented
                unmount(c);
                mount(c);
                return;
            }
            c.key_ = key;
            changed = true;
        }
    }
    if (!changed) return;
    // Both placements are read from the objects, because a driven b2Body may still be on its way
    // and would give a false offset.
    const Pose2 pose = physics_detail::pose_of(body_object.transform().world());
    const Frame2 shape =
        physics_detail::relative(pose, physics_detail::world_frame(o.transform().world()));
    // When the body and its colliders move as one, the relative shape is unchanged, and the
    // fixtures and their contacts stay.
    if (!physics_detail::finite(shape) || physics_detail::nearly_equal(shape, c.shape_)) return;
    c.pose_ = pose;
    c.shape_ = shape;
    rebuild(c);
}

void PhysicsWorld::sync_bodies_out() {
    // No script runs during the pass, so no object goes away while the cache holds it.
    ParentPlacement parent_cache;
    for (Rigidbody2D* rb : bodies_) {
        const b2Body& b = *rb->body_;
        if (b.GetType() == b2_staticBody || !b.IsAwake()) continue;
        const b2Vec2 p = b.GetPosition();
        const float angle = b.GetAngle();
        // Exact comparison is intended: a body that has not moved is not written, so its object's
        // placement keeps its version and small rounding errors do not add up.
        const bool moved = p.x != rb->synced_.p.x || p.y != rb->synced_.p.y;
        const bool turned = angle != rb->synced_.angle;
        if (!moved && !turned) continue;
        GameObject& o = rb->game_object();
        write_placement(o.transform(), p, angle, turned, parent_cache);
        rb->synced_ = {p, angle};
        // Stored after the write, or sync_body_in would take this placement for a script's move at
        // the next step.
        rb->key_ = chain_key(&o, nullptr);
    }
}

void PhysicsWorld::deliver(Engine& engine) {
    const auto& entered = contacts_->entered();
    for (std::size_t i = 0; i < entered.size(); ++i) {
        const physics_detail::ContactBook::Entered e = entered[i];
        // A script may have switched one of them off or destroyed it meanwhile.
        if (!contacts_->touching(e.pair)) continue;
        // The colliders are followed only after the touching test, since a pair that has ended may
        // name one that no longer exists.
        GameObject& a = e.a->game_object();
        GameObject& b = e.b->game_object();
        if (a.is_destroyed() || b.is_destroyed()) continue;
        // One trigger is enough to make the whole pair a trigger pair, and then no contact point
        // is passed on.
        if (e.a->is_trigger_ || e.b->is_trigger_) {
            engine.send_trigger_enter(a, b);
            engine.send_trigger_enter(b, a);
        } else {
            engine.send_collision_enter(a, Collision{&b, e.point.x, e.point.y});
            engine.send_collision_enter(b, Collision{&a, e.point.x, e.point.y});
        }
        // Destroyed by a call: out of the world now, not at the end of the frame.
        if (a.is_destroyed()) retire_tree(a);
        if (b.is_destroyed()) retire_tree(b);
    }
    // Left until after the loop, because it empties the list being read. It also covers pairs that
    // scripts separated during the calls.
    contacts_->settle();
}

void PhysicsWorld::scene_loaded(Engine&) {
    for (std::size_t i = 0; i < bodies_.size();) {
        if (bodies_[i]->game_object().is_destroyed()) {
            remove(*bodies_[i]);
        } else {
            ++i;
        }
    }
    for (std::size_t i = 0; i < colliders_.size();) {
        if (colliders_[i]->game_object().is_destroyed()) {
            remove(*colliders_[i]);
        } else {
            ++i;
        }
    }
    // Every shape and body left must belong to a collider or body still taking part.
    std::unordered_set<const b2Fixture*> owned;
    // The ground body belongs to no component, so it is listed from the start; otherwise the sweep
    // below would destroy it.
    std::unordered_set<const b2Body*> bodies{ground_};
    for (const Collider2D* c : colliders_) {
        owned.insert(c->fixtures_.begin(), c->fixtures_.end());
        if (c->mover_ != nullptr) bodies.insert(c->mover_);
    }
    for (const Rigidbody2D* rb : bodies_)
        bodies.insert(rb->body_);
    for (b2Body* b = world_->GetBodyList(); b != nullptr;) {
        // The next link is read first, since the body may be destroyed before the loop moves on.
        b2Body* next = b->GetNext();
        if (!bodies.contains(b)) {
            world_->DestroyBody(b);
        } else {
            for (b2Fixture* f = b->GetFixtureList(); f != nullptr;) {
                b2Fixture* after = f->GetNext();
                if (!owned.contains(f)) b->DestroyFixture(f);
                f = after;
            }
        }
        b = next;
    }
    // Entries not yet delivered are dropped, as they may name colliders that went with the old
    // scene.
    contacts_->settle();
}

}  // namespace brimwell
