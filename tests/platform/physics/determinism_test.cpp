// Headless runs repeat exactly: the same scene stepped the same way ends in the same place, to
// the bit, run after run. The golden hash pins that down across changes of this module: a
// change that moves any grain by one bit changes it (then re-record it, on purpose).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>

#include "physics_test_support.h"

namespace brimwell {
namespace {

using testing::kFrame;
using testing::line_piece_corners;
using testing::Mover;

constexpr std::uint64_t kGolden = 0xd7b7d1697d696825ull;

// Pours 120 grains onto a funnel of line pieces beside a spinning plank and a moving line, for
// six seconds, and hashes every grain's position and turn.
std::uint64_t run_scene() {
    Engine engine{EngineConfig{testing::physics_data(), &testing::physics_registry()}};
    engine.add_system(std::make_unique<PhysicsWorld>());
    GameObject& line = engine.create_object("line");
    for (int i = 0; i < 20; ++i) {
        const float x0 = -10 + static_cast<float>(i), x1 = x0 + 1;
        auto y = [](float x) { return -12 + 0.08f * x * x; };
        GameObject& p = engine.create_object("Col_" + std::to_string(i));
        p.set_parent(&line, true);
        p.add_component<PolygonCollider2D>().set_path(line_piece_corners({x0, y(x0)}, {x1, y(x1)}));
    }
    GameObject& wheel = engine.create_object("wheel");
    wheel.transform().set_local_position({6, -6, 0});
    wheel.add_component<BoxCollider2D>().set_size({4, 0.3f});
    wheel.add_component<Mover>().spin = -580;
    GameObject& shelf = engine.create_object("shelf");
    shelf.transform().set_local_position({-6, -4, 0});
    shelf.add_component<BoxCollider2D>().set_size({3, 0.3f});
    shelf.add_component<Mover>().velocity = {0.5f, 0.2f};

    std::vector<GameObject*> grains;
    for (int frame = 0; frame < 360; ++frame) {
        if (frame < 120) {
            GameObject& g = engine.create_object("dp(Clone)");
            g.transform().set_local_position({-3 + 0.05f * static_cast<float>(frame % 7), 15, 0});
            g.add_component<Rigidbody2D>();
            g.add_component<CircleCollider2D>().set_radius(0.25f);
            if (frame % 10 == 0) g.get_component<Rigidbody2D>()->add_force({300, 0});
            grains.push_back(&g);
        }
        engine.frame(kFrame);
    }
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&](float v) { h = (h ^ std::bit_cast<std::uint32_t>(v)) * 0x100000001b3ull; };
    for (GameObject* g : grains) {
        const Vec3 p = g->transform().position();
        mix(p.x);
        mix(p.y);
        mix(g->transform().local_euler_angles().z);
    }
    return h;
}

TEST(Determinism, TheSameStepsGiveTheSameGrainsToTheBit) {
    const std::uint64_t first = run_scene();
    const std::uint64_t second = run_scene();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, kGolden) << "golden hash now 0x" << std::hex << first;
}

}  // namespace
}  // namespace brimwell
