// Grains under gravity and pushes: resting on line pieces, never passing through thin ones,
// one-step forces, mass from data, teleports, and a stopped clock.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "physics_test_support.h"

namespace brimwell {
namespace {

using testing::kFrame;
using testing::kGrainRadius;
using testing::kLineWidth;
using testing::PhysicsTest;

class FallingTest : public PhysicsTest {};

TEST_F(FallingTest, GrainsPouredOnALinePieceComeToRestOnIt) {
    // A flat drawn line of a few pieces (on any slope round grains would roll on).
    GameObject& line = engine.create_object("line");
    const Vec2 points[] = {{-6, -10}, {-2, -10}, {2, -10}, {6, -10}};
    for (int i = 1; i < 4; ++i)
        line_piece(points[i - 1], points[i], &line);
    std::vector<GameObject*> grains;
    for (int i = 0; i < 5; ++i)
        grains.push_back(&grain({-2.0f + i, 5.0f + i}));

    frames(60 * 6);

    for (GameObject* g : grains) {
        SCOPED_TRACE(g->name());
        const Vec2 p = pos(*g);
        // On top of the line: its top face at about -9.85, plus the radius and Box2D's skin.
        EXPECT_NEAR(p.y, -10 + kLineWidth / 2 + kGrainRadius, 0.08f);
        EXPECT_GT(p.x, -6);
        EXPECT_LT(p.x, 6);
        EXPECT_FALSE(body(*g).is_awake());
    }
}

struct DropCase {
    const char* name;
    float slope_degrees;  // of the piece
    Vec2 start_velocity;
    Vec2 push;            // a one-step force at the start (the wind zones push with 1100)
    Vec2 piece_velocity;  // the piece moves (on its own kinematic body) as the grain falls
};

// How a case reads in the test list (the bytes of the struct otherwise).
void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.name;
}

class DropTest : public PhysicsTest, public ::testing::WithParamInterface<DropCase> {};

// A grain dropped from the top of the view onto a thin piece near the bottom: its centre may
// never get to the far side of the piece while it is over it.
TEST_P(DropTest, AGrainNeverPassesThroughAThinPiece) {
    const DropCase& c = GetParam();
    const float a = c.slope_degrees * std::numbers::pi_v<float> / 180;
    const Vec2 dir{std::cos(a), std::sin(a)};
    const Vec2 normal{-dir.y, dir.x};
    const Vec2 centre{0, -15};
    const float half = 40;  // long enough to lie under every throw
    GameObject& p = line_piece(centre - dir * half, centre + dir * half);
    if (c.piece_velocity.x != 0 || c.piece_velocity.y != 0) {
        p.add_component<testing::Mover>().velocity = c.piece_velocity;
    }
    GameObject& g = grain({0, 19});
    body(g).set_velocity(c.start_velocity);
    body(g).add_force(c.push);

    float min_side = 1e9f;
    bool met = false;
    for (int i = 0; i < 60 * 4; ++i) {
        engine.frame(kFrame);
        const Vec2 piece_centre = pos(p) + centre;
        const Vec2 rel = pos(g) - piece_centre;
        const float along = rel.x * dir.x + rel.y * dir.y;
        const float side = rel.x * normal.x + rel.y * normal.y;
        if (std::fabs(along) < half - kGrainRadius) {
            min_side = std::min(min_side, side);
            if (side < 1) met = true;
        }
    }
    EXPECT_TRUE(met) << "the grain never reached the piece";
    // Resting or rolling on it, its centre stays a radius above the middle of the piece.
    EXPECT_GT(min_side, kLineWidth / 2);
}

INSTANTIATE_TEST_SUITE_P(
    SpeedsAndAngles, DropTest,
    ::testing::Values(DropCase{"flat_dropped", 0, {0, 0}, {0, 0}, {0, 0}},
                      DropCase{"flat_pushed_down", 0, {0, 0}, {0, -1100}, {0, 0}},
                      DropCase{"flat_thrown_down_fast", 0, {0, -60}, {0, -1100}, {0, 0}},
                      DropCase{"slope_30_pushed", 30, {0, 0}, {0, -1100}, {0, 0}},
                      DropCase{"slope_60_pushed_into_it", 60, {0, 0}, {1100, -1100}, {0, 0}},
                      DropCase{"slope_80_thrown_at_it", 80, {40, -10}, {0, 0}, {0, 0}},
                      DropCase{"slope_minus_45_thrown", -45, {-30, -30}, {0, -1100}, {0, 0}},
                      DropCase{"piece_rising", 0, {0, 0}, {0, -1100}, {0, 4}},
                      DropCase{"piece_rising_fast", 20, {0, -30}, {0, -1100}, {0, 10}},
                      DropCase{"piece_sinking_slower", 10, {0, -30}, {0, 0}, {0, -3}},
                      DropCase{"piece_sweeping_sideways", 0, {0, 0}, {0, -1100}, {8, 0}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(FallingTest, AForceActsForOneStepOnly) {
    world.set_gravity({0, 0});
    GameObject& g = grain({0, 0}, "grain", 2);
    Rigidbody2D& rb = body(g);
    rb.add_force({60, 0});
    rb.add_force({60, -240});  // forces added before one step add up
    engine.frame(kFrame);
    // v = F * dt / m: (120, -240) / 60 / 2.
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, -2.0f, 1e-5f);
    frames(10);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, -2.0f, 1e-5f);

    // A force added while the clock stands still waits for the next step.
    engine.set_time_scale(0);
    rb.add_force({-120, 240});
    frames(5);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
    engine.set_time_scale(1);
    engine.frame(kFrame);
    EXPECT_NEAR(rb.velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-5f);
}

TEST_F(FallingTest, MassComesFromTheDataNotFromTheColliderSize) {
    world.set_gravity({0, 0});
    // A large circle of mass 3, built from a template.
    GameObject* g = engine.instantiate("heavy");
    ASSERT_NE(g, nullptr);
    Rigidbody2D& rb = body(*g);
    EXPECT_FLOAT_EQ(rb.mass(), 3);
    rb.add_impulse({6, 0});
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-5f);

    // Growing the collider does not make it heavier.
    g->get_component<CircleCollider2D>()->set_radius(5);
    rb.set_velocity({0, 0});
    rb.add_impulse({6, 0});
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-5f);
    rb.set_mass(6);
    rb.set_velocity({0, 0});
    rb.add_impulse({6, 0});
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

TEST_F(FallingTest, ATeleportedGrainKeepsItsVelocity) {
    GameObject& g = grain({0, 10});
    frames(30);
    const Vec2 before = body(g).velocity();
    ASSERT_LT(before.y, -4);
    g.transform().set_position({20, 5, 0});
    engine.frame(kFrame);
    EXPECT_NEAR(pos(g).x, 20, 1e-4f);
    EXPECT_NEAR(pos(g).y, 5 + (before.y - 9.81f * kFrame) * kFrame, 1e-3f);
    EXPECT_NEAR(body(g).velocity().y, before.y - 9.81f * kFrame, 1e-3f);

    // Moving the grain's parent moves it too.
    GameObject& parent = engine.create_object("parent");
    g.set_parent(&parent, true);
    parent.transform().set_position({-30, 0, 0});
    engine.frame(kFrame);
    EXPECT_NEAR(pos(g).x, -10, 1e-3f);
}

TEST_F(FallingTest, NoStepsWhileTheClockStandsStill) {
    GameObject& g = grain({0, 10});
    frames(10);
    const Vec2 p = pos(g);
    const auto steps = world.step_count();
    engine.set_time_scale(0);
    frames(30);
    EXPECT_EQ(world.step_count(), steps);
    EXPECT_EQ(pos(g), p);
    engine.set_time_scale(1);
    engine.frame(kFrame);
    EXPECT_LT(pos(g).y, p.y);
}

}  // namespace
}  // namespace brimwell
