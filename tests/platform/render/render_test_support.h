// A small world for the render tests: an engine with the render components registered, an
// off-screen render system on the game's catalogue, and helpers to place cameras and sprites
// and read the picture back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/register.h"
#include "platform/render/render_system.h"
#include "platform/render/renderers.h"

namespace brimwell::testing {

inline const std::filesystem::path kData = std::filesystem::path(BRIMWELL_SOURCE_DIR) / "data";

// The tests never open a real display.
inline void use_dummy_video() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

inline const Registry& render_registry() {
    static const Registry registry = [] {
        Registry r;
        register_render_components(r);
        return r;
    }();
    return registry;
}

// Colours compare per channel within `tolerance` of 0..1 (8-bit rounding and filtering).
inline ::testing::AssertionResult near_color(Color got, Color want, float tolerance = 3.0f / 255) {
    const float d =
        std::max({std::fabs(got.r - want.r), std::fabs(got.g - want.g), std::fabs(got.b - want.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), expected (" << want.r
           << ", " << want.g << ", " << want.b << ")";
}

inline float luminance(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

class RenderTest : public ::testing::Test {
  protected:
    static constexpr Color kBackground{1, 1, 1, 1};

    void SetUp() override {
        use_dummy_video();
        engine = std::make_unique<Engine>(EngineConfig{kData, &render_registry()});
        auto system = RenderSystem::create(config());
        ASSERT_NE(system, nullptr);
        render = &engine->add_system(std::move(system));
    }

    virtual RenderConfig config() const { return {.window = false, .data_dir = kData}; }

    // A world camera at (x, y, -10) showing `size` units above and below its centre.
    Camera& world_camera(float size = 5, Vec3 at = {0, 0, -10}, std::string name = "Main Camera") {
        GameObject& o = engine->create_object(std::move(name));
        o.transform().set_position(at);
        Camera& cam = o.add_component<Camera>();
        cam.orthographic_size = size;
        cam.background = kBackground;
        return cam;
    }

    SpriteRenderer& sprite(const std::string& name, Vec3 at, Vec2 size, Color tint = {1, 1, 1, 1},
                           GameObject* parent = nullptr) {
        GameObject& o = engine->create_object("sprite " + name, parent);
        o.transform().set_position(at);
        SpriteRenderer& s = o.add_component<SpriteRenderer>();
        s.sprite = name;
        s.size = size;
        s.tint = tint;
        return s;
    }

    Picture frame() {
        engine->frame(1.0f / 60);
        return render->capture();
    }

    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
};

}  // namespace brimwell::testing
