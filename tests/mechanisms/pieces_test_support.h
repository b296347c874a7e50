// A level-sized world for the pieces' tests: an engine on the fixture data of
// tests/fixtures/mechanisms with the input, physics and animation systems the game adds, the
// game's level and piece components registered, and helpers to make grains and trigger areas.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "level/cup_manager.h"
#include "mechanisms/register.h"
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

namespace brimwell::testing {

constexpr float kFrame = 1.0f / 60.0f;

inline const Registry& pieces_registry() {
    static const Registry r = [] {
        Registry reg;
        register_physics_components(reg);
        register_render_components(reg);
        register_animation_components(reg);
        register_level_components(reg);
        register_mechanisms_components(reg);
        return reg;
    }();
    return r;
}

inline std::filesystem::path pieces_data() {
    return std::filesystem::path(BRIMWELL_SOURCE_DIR) / "tests" / "fixtures" / "mechanisms";
}

class PiecesTest : public ::testing::Test {
  protected:
    PiecesTest() {
        log::set_echo(false);
        pieces_registry().reset_values();
    }
    ~PiecesTest() override { pieces_registry().reset_values(); }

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

    Engine engine{EngineConfig{pieces_data(), &pieces_registry()}};
    Input& input = engine.add_system(std::make_unique<Input>());
    PhysicsWorld& world = engine.add_system(std::make_unique<PhysicsWorld>());
    AnimationSystem& animation = engine.add_system(std::make_unique<AnimationSystem>());
};

}  // namespace brimwell::testing
