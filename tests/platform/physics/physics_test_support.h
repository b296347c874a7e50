// A small world for the physics tests: an engine with a PhysicsWorld, grains, line pieces built
// the way the drawing code builds them, and scripts that log contacts or move their object.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"

namespace brimwell::testing {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kGrainRadius = 0.25f;
constexpr float kLineWidth = 0.3f;

// Logs the contact calls of its object, as "other" for triggers and "other#tag" for collisions,
// and runs an optional reaction after logging.
class ContactLog : public Component {
  public:
    std::vector<std::string> triggers;
    std::vector<std::string> collisions;
    std::vector<Vec2> points;
    std::function<void(ContactLog&, GameObject& other)> react;

  protected:
    void on_trigger_enter(GameObject& other) override {
        triggers.push_back(other.name());
        if (react) react(*this, other);
    }
    void on_collision_enter(const Collision& c) override {
        collisions.push_back(c.other->name() + "#" + c.other->tag());
        points.push_back({c.point_x, c.point_y});
        if (react) react(*this, *c.other);
    }
};

// Moves its object every frame by a velocity (units per second) and a spin (degrees per second
// about z), the way animations and the spinning pieces do.
class Mover : public Component {
  public:
    Vec2 velocity;
    float spin = 0;

  protected:
    void update() override {
        const float dt = engine().clock().delta_time;
        Vec3 p = transform().local_position();
        p.x += velocity.x * dt;
        p.y += velocity.y * dt;
        transform().set_local_position(p);
        if (spin != 0) transform().rotate_z(spin * dt);
    }
};

inline const Registry& physics_registry() {
    static const Registry r = [] {
        Registry reg;
        register_physics_components(reg);
        reg.add<ContactLog>("ContactLog");
        reg.add<Mover>("Mover");
        return reg;
    }();
    return r;
}

inline std::filesystem::path physics_data() {
    return std::filesystem::path(BRIMWELL_SOURCE_DIR) / "tests" / "platform" / "physics" / "data";
}

// The four corners of the solid piece between two drawn points: a rectangle of the line's
// width centred on the segment, its normal (1, -1/slope), straight up for a flat segment, and
// no area at all for a zero-length one.
inline std::vector<Vec2> line_piece_corners(Vec2 a, Vec2 b, float width = kLineWidth) {
    const Vec2 d = a - b;
    const float s = d.y / d.x;
    Vec2 n = s == 0 ? Vec2{0, 1} : Vec2{1, -1 / s};
    const float len = n.length();
    n = len > 0.00001f ? n * (1 / len) : Vec2{};
    n = n * (width * 0.5f);
    return {a + n, b + n, b - n, a - n};
}

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() { log::set_echo(false); }

    // A grain: a dynamic body with a circle, on a new top-level object.
    GameObject& grain(Vec2 at, std::string name = "grain", float mass = 1) {
        GameObject& g = engine.create_object(std::move(name));
        g.transform().set_local_position({at.x, at.y, 0});
        auto& rb = g.add_component<Rigidbody2D>();
        rb.set_mass(mass);
        g.add_component<CircleCollider2D>().set_radius(kGrainRadius);
        return g;
    }

    // A fixed polygon collider at the world origin (so its corners are world points), under
    // `parent` when given, as the line pieces are.
    GameObject& piece(const std::vector<Vec2>& corners, GameObject* parent = nullptr,
                      std::string name = "piece") {
        GameObject& p = engine.create_object(std::move(name));
        if (parent != nullptr) p.set_parent(parent, true);
        p.add_component<PolygonCollider2D>().set_path(corners);
        return p;
    }

    GameObject& line_piece(Vec2 a, Vec2 b, GameObject* parent = nullptr) {
        return piece(line_piece_corners(a, b), parent);
    }

    // A fixed box on its own object at `at`.
    GameObject& box(Vec2 at, Vec2 size, std::string name = "box", bool trigger = false) {
        GameObject& o = engine.create_object(std::move(name));
        o.transform().set_local_position({at.x, at.y, 0});
        auto& b = o.add_component<BoxCollider2D>();
        b.set_size(size);
        b.set_trigger(trigger);
        return o;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(kFrame);
    }

    static Vec2 pos(const GameObject& o) { return o.transform().position().xy(); }
    static Rigidbody2D& body(GameObject& o) { return *o.get_component<Rigidbody2D>(); }

    Engine engine{EngineConfig{physics_data(), &physics_registry()}};
    PhysicsWorld& world = engine.add_system(std::make_unique<PhysicsWorld>());
};

}  // namespace brimwell::testing
