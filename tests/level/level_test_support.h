// A level-sized world for the level's tests: an engine on the fixture data of
// tests/fixtures/mechanisms with the input, physics and animation systems the game adds, the
// level's components and where play stands registered, and helpers to make grains and trigger
// areas. The pieces' tests build on it with their own components added.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "level/cup_manager.h"
#include "level/register.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"
#include "platform/render/animation_register.h"
#include "platform/render/animation_system.h"
#include "platform/render/camera.h"
#include "platform/render/register.h"
#include "progress/register.h"

namespace brimwell::testing {

constexpr float kFrame = 1.0f / 60.0f;

// The platform's parts, where play stands and the level's components.
inline void register_level_world(Registry& reg) {
    register_physics_components(reg);
    register_render_components(reg);
    register_animation_components(reg);
    register_progress_values(reg);
    register_level_components(reg);
}

inline const Registry& level_registry() {
    static const Registry r = [] {
        Registry reg;
        register_level_world(reg);
        return reg;
    }();
    return r;
}

inline std::filesystem::path pieces_data() {
    return std::filesystem::path(BRIMWELL_SOURCE_DIR) / "tests" / "fixtures" / "mechanisms";
}

// An engine on the fixture data with the components of `registry` (the level's by default).
class LevelTest : public ::testing::Test {
  protected:
    explicit LevelTest(const Registry& registry = level_registry()) : registry_(registry) {
        log::set_echo(false);
        registry_.reset_values();
    }
    ~LevelTest() override { registry_.reset_values(); }

    const Registry& registry() const { return registry_; }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(kFrame);
    }

    // A grain of the fixture template ("dp": the sugar emitter's, "sugar": the second
    // emitter's) at a world point.
    GameObject& grain(const std::string& kind, Vec2 at) {
        GameObject* g = engine.instantiate(kind);
        EXPECT_NE(g, nullptr) << log::last_line();
        g->transform().set_position({at.x, at.y, 0});
        return *g;
    }

    // A trigger box of `size` centred at `at` carrying the piece P.
    template <class P>
    P& piece(Vec2 at, Vec2 size, std::string name = "piece") {
        GameObject& o = engine.create_object(std::move(name));
        o.transform().set_position({at.x, at.y, 0});
        auto& box = o.add_component<BoxCollider2D>();
        box.set_size(size);
        box.set_trigger(true);
        return o.add_component<P>();
    }

    // A main camera showing 70 units across at 16:9, as the levels' does.
    Camera& main_camera() {
        GameObject& o = engine.create_object("Main Camera");
        o.transform().set_position({0, 0, -10});
        Camera& cam = o.add_component<Camera>();
        cam.orthographic_size = 19.6875f;
        return cam;
    }

    static Rigidbody2D& body(GameObject& o) { return *o.get_component<Rigidbody2D>(); }
    static Vec2 pos(const GameObject& o) { return o.transform().position().xy(); }

  private:
    const Registry& registry_;

  protected:
    Engine engine{EngineConfig{pieces_data(), &registry_}};
    Input& input = engine.add_system(std::make_unique<Input>());
    PhysicsWorld& world = engine.add_system(std::make_unique<PhysicsWorld>());
    AnimationSystem& animation = engine.add_system(std::make_unique<AnimationSystem>());
};

}  // namespace brimwell::testing
