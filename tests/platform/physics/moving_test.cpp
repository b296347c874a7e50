// Colliders that move with their objects: spinning pieces throw grains, moving lines carry them,
// re-parented pieces follow, and grains resting on a piece that goes away fall.
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace brimwell {
namespace {

using testing::kFrame;
using testing::kGrainRadius;
using testing::line_piece_corners;
using testing::Mover;
using testing::PhysicsTest;

class MovingTest : public PhysicsTest {};

TEST_F(MovingTest, ASpinningPieceThrowsTheGrainRestingOnIt) {
    // A plank on the spinning piece's object, with no body of its own; a grain sleeps on its
    // end before the piece starts turning at 580 degrees per second, clockwise.
    GameObject& wheel = box({0, 0}, {6, 0.3f}, "wheel");
    GameObject& g = grain({2.5f, 1});
    frames(90);
    ASSERT_FALSE(body(g).is_awake());
    const Vec2 rest = pos(g);

    auto& spinner = wheel.add_component<Mover>();
    spinner.spin = -580;
    float fastest = 0;
    for (int i = 0; i < 30; ++i) {
        engine.frame(kFrame);
        fastest = std::max(fastest, body(g).velocity().length());
    }
    // The plank's end moves at 2.5 * 580 degrees/s = about 25 units per second.
    EXPECT_GT(fastest, 10);
    EXPECT_GT((pos(g) - rest).length(), 3);
    // The plank follows its object one step behind; stopped, it catches up: -290 degrees, so
    // its end is now at 70 degrees.
    spinner.set_enabled(false);
    engine.frame(kFrame);
    auto& plank = *wheel.get_component<BoxCollider2D>();
    EXPECT_TRUE(plank.overlap_point({2.5f * 0.342f, 2.5f * 0.940f}));
    EXPECT_FALSE(plank.overlap_point({2.5f, 0}));
}

struct CarryCase {
    const char* name;
    bool kinematic_body;  // the line has a kinematic Rigidbody2D; else it is a body-less piece
    Vec2 velocity;
};

// How a case reads in the test list (the bytes of the struct otherwise).
void PrintTo(const CarryCase& c, std::ostream* out) {
    *out << c.name;
}

class CarryTest : public PhysicsTest, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(CarryTest, AMovingLineCarriesTheGrainOnIt) {
    const CarryCase& c = GetParam();
    GameObject& line = engine.create_object("line");
    line.transform().set_position({0, -5, 0});
    if (c.kinematic_body) line.add_component<Rigidbody2D>().set_body_type(BodyType::Kinematic);
    GameObject& p = piece(line_piece_corners({-4, -5}, {4, -5}), &line);
    p.get_component<PolygonCollider2D>()->set_friction(1);
    GameObject& g = grain({0, -4});
    body(g).set_fixed_rotation(true);  // carried along rather than set rolling
    frames(90);
    ASSERT_FALSE(body(g).is_awake());
    const Vec2 start = pos(g);

    line.add_component<Mover>().velocity = c.velocity;
    frames(120);  // two seconds
    const Vec2 moved = pos(g) - start;
    EXPECT_NEAR(moved.x, c.velocity.x * 2, 0.25f);
    EXPECT_NEAR(moved.y, c.velocity.y * 2, 0.25f);
    // Still lying on the line.
    EXPECT_NEAR(pos(g).y - line.transform().position().y, 0.15f + kGrainRadius, 0.06f);
}

INSTANTIATE_TEST_SUITE_P(Lines, CarryTest,
                         ::testing::Values(CarryCase{"piece_right", false, {1.5f, 0}},
                                           CarryCase{"piece_up", false, {0, 2}},
                                           CarryCase{"piece_diagonal", false, {-1, 1}},
                                           CarryCase{"kinematic_right", true, {1.5f, 0}},
                                           CarryCase{"kinematic_up", true, {0, 2}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MovingTest, ReParentedPiecesFollowTheirNewParent) {
    GameObject& holder = engine.create_object("holder");
    holder.transform().set_position({10, 0, 0});
    GameObject& p = box({0, 0}, {1, 1}, "piece");
    auto& c = *p.get_component<BoxCollider2D>();
    p.set_parent(&holder, false);  // local (0, 0) under the holder: now at (10, 0)
    engine.frame(kFrame);
    EXPECT_TRUE(c.overlap_point({10, 0}));
    EXPECT_FALSE(c.overlap_point({0, 0}));
    EXPECT_EQ(c.attached_rigidbody(), nullptr);

    // Under a dynamic body it becomes part of that body and falls with it.
    GameObject& g = grain({-10, 0});
    p.set_parent(&g, false);
    engine.frame(kFrame);
    EXPECT_EQ(c.attached_rigidbody(), &body(g));
    frames(30);
    EXPECT_TRUE(c.overlap_point(pos(g)));
    EXPECT_LT(pos(g).y, -1);
}

TEST_F(MovingTest, GrainsRestingOnAPieceFallWhenItGoes) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> remove;
    };
    const std::vector<Case> cases = {
        {"destroyed", [&](GameObject& o) { engine.destroy(o); }},
        {"deactivated", [](GameObject& o) { o.set_active(false); }},
        {"collider_disabled",
         [](GameObject& o) { o.get_component<Collider2D>()->set_enabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& floor = box({0, -20}, {4, 0.3f}, "floor");
        GameObject& g = grain({0, -18});
        frames(90);
        ASSERT_FALSE(body(g).is_awake());
        c.remove(floor);
        frames(30);
        EXPECT_LT(pos(g).y, -20.5f);
        engine.destroy(g);
        engine.frame(kFrame);
    }
}

}  // namespace
}  // namespace brimwell
