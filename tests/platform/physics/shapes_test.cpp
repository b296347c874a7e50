// Outlines Box2D would refuse or assert on (no area, corners too close, concave, too many
// corners) are accepted: the ones without usable area collide with nothing, the rest collide
// where their outline is.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "physics_test_support.h"

namespace brimwell {
namespace {

using testing::kGrainRadius;
using testing::line_piece_corners;
using testing::PhysicsTest;

struct OutlineCase {
    const char* name;
    std::vector<Vec2> corners;
    bool solid;      // collides with something
    Vec2 inside{};   // a point inside it (solid cases)
    Vec2 outside{};  // a point within its bounds but outside it (concave cases; 0,0: none)
};

// How a case reads in the test list (the bytes of the struct otherwise).
void PrintTo(const OutlineCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<Vec2> regular(int n, float radius, Vec2 centre) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        const float a =
            2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return out;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

class OutlineTest : public PhysicsTest, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(OutlineTest, IsAcceptedAndCollidesAsItsAreaSays) {
    const OutlineCase& c = GetParam();
    GameObject& p = piece(c.corners);
    auto& collider = *p.get_component<PolygonCollider2D>();
    const Vec2 target = c.solid ? c.inside : (c.corners.empty() ? Vec2{} : c.corners.front());
    if (c.solid) {
        EXPECT_GE(collider.shape_count(), 1);
        EXPECT_EQ(world.overlap_point(c.inside), &collider);
        if (c.outside.x != 0 || c.outside.y != 0) {
            EXPECT_EQ(world.overlap_point(c.outside), nullptr);
        }
    } else {
        EXPECT_EQ(collider.shape_count(), 0);
        EXPECT_EQ(world.overlap_point(target), nullptr);
    }
    // A grain dropped onto it meets it, or passes where it has no area.
    GameObject& g = grain({target.x, target.y + 2});
    auto& log = g.add_component<testing::ContactLog>();
    frames(60);
    EXPECT_EQ(!log.collisions.empty(), c.solid);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, OutlineTest,
    ::testing::Values(
        // A pointer held still: a zero-length segment's piece has all four corners on one spot.
        OutlineCase{"zero_length_segment", line_piece_corners({1, 1}, {1, 1}), false},
        OutlineCase{"points_one_millionth_apart", line_piece_corners({1, 1}, {1 + 1e-6f, 1}),
                    false},
        OutlineCase{"diagonal_one_millionth", line_piece_corners({1, 1}, {1 + 1e-6f, 1 + 1e-6f}),
                    false},
        OutlineCase{"shorter_than_the_weld_distance", line_piece_corners({1, 1}, {1.002f, 1}),
                    false},
        OutlineCase{"all_on_one_line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, false},
        OutlineCase{"width_zero", line_piece_corners({-2, 0}, {2, 1}, 0), false},
        OutlineCase{"empty", {}, false}, OutlineCase{"two_corners", {{0, 0}, {3, 0}}, false},
        OutlineCase{"a_corner_not_a_number", {{0, 0}, {1, 0}, {kNaN, 1}, {0, 1}}, false},
        // Thin but real: 0.3 across, 0.01 along.
        OutlineCase{"thin_short_piece", line_piece_corners({0, 0}, {0.01f, 0}), true, {0.005f, 0}},
        OutlineCase{
            "thin_short_vertical", line_piece_corners({0, 0}, {0, 0.01f}), true, {0, 0.005f}},
        OutlineCase{"thin_piece_far_out",
                    line_piece_corners({3000, 2000}, {3000.05f, 2000.01f}),
                    true,
                    {3000.025f, 2000.005f}},
        OutlineCase{"ordinary_piece", line_piece_corners({-3, -1}, {3, 1}), true, {0, 0}},
        OutlineCase{"clockwise_box", {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}, true, {0, 0}},
        // A corner repeated and one on an edge change nothing.
        OutlineCase{"repeated_and_collinear_corners",
                    {{-1, -1}, {-1, -1}, {0, -1}, {1, -1}, {1, 1}, {-1, 1}},
                    true,
                    {0.9f, -0.9f}},
        OutlineCase{"concave_L",
                    {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}},
                    true,
                    {0.5f, 3.5f},
                    {3, 3}},
        OutlineCase{"concave_U_cup",
                    {{-3, 0}, {3, 0}, {3, 4}, {2, 4}, {2, 1}, {-2, 1}, {-2, 4}, {-3, 4}},
                    true,
                    {2.5f, 3.5f},
                    {0, 3}},
        OutlineCase{"convex_with_twelve_corners", regular(12, 2, {5, 5}), true, {5, 5}},
        OutlineCase{"circle_of_sixty_corners", regular(60, 3, {-5, 5}), true, {-5, 7.8f}},
        // Self-crossing: lobes that cancel leave no area; an uneven one keeps its big lobe.
        OutlineCase{"even_bow_tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, false},
        OutlineCase{"uneven_bow_tie", {{0, 0}, {4, 3}, {4, 0}, {0, 1}}, true, {3.5f, 1.5f}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PhysicsTest, ASplitOutlineKeepsEveryPieceWithinEightCorners) {
    // 60 corners of a circle: at least 60 / 6 pieces of at most 8 corners each; every point
    // inside is covered and no point outside is.
    GameObject& p = piece(regular(60, 3, {0, 0}));
    auto& c = *p.get_component<PolygonCollider2D>();
    EXPECT_GE(c.shape_count(), 9);
    for (float r : {0.0f, 1.0f, 2.0f, 2.9f}) {
        for (int k = 0; k < 16; ++k) {
            const float a = static_cast<float>(k) * 0.39f;
            EXPECT_TRUE(c.overlap_point({r * std::cos(a), r * std::sin(a)})) << r << " " << a;
        }
    }
    EXPECT_FALSE(c.overlap_point({3.05f, 0}));
}

TEST_F(PhysicsTest, APathCanBeSetAtAnyTime) {
    // The drawing code adds the collider first and sets its path right after; a grain resting
    // on a piece falls once the piece's path loses its area, and rests again when it gets one.
    GameObject& p = engine.create_object("piece");
    auto& c = p.add_component<PolygonCollider2D>();
    EXPECT_EQ(c.shape_count(), 0);
    c.set_path(line_piece_corners({-3, 0}, {3, 0}));
    EXPECT_EQ(c.shape_count(), 1);
    GameObject& g = grain({0, 2});
    frames(120);
    ASSERT_NEAR(pos(g).y, 0.15f + kGrainRadius, 0.05f);
    ASSERT_FALSE(body(g).is_awake());

    c.set_path(line_piece_corners({0, 0}, {0, 0}));
    EXPECT_EQ(c.shape_count(), 0);
    frames(30);
    EXPECT_LT(pos(g).y, 0);

    c.set_path(line_piece_corners({-3, -6}, {3, -6}));
    frames(120);
    EXPECT_NEAR(pos(g).y, -6 + 0.15f + kGrainRadius, 0.05f);
}

TEST_F(PhysicsTest, ShapesFollowTheirObjectsScale) {
    // A grain scaled down rests lower; a box scaled along x covers more.
    GameObject& g = grain({0, 0});
    world.set_gravity({0, 0});
    auto& circle = *g.get_component<CircleCollider2D>();
    EXPECT_TRUE(circle.overlap_point({0.2f, 0}));
    g.transform().set_local_scale({0.5f, 0.5f, 1});
    engine.frame(testing::kFrame);
    EXPECT_FALSE(circle.overlap_point({pos(g).x + 0.2f, pos(g).y}));
    EXPECT_TRUE(circle.overlap_point({pos(g).x + 0.1f, pos(g).y}));

    GameObject& b = box({10, 0}, {1, 1});
    auto& bc = *b.get_component<BoxCollider2D>();
    EXPECT_FALSE(bc.overlap_point({11.5f, 0}));
    b.transform().set_local_scale({4, 1, 1});
    engine.frame(testing::kFrame);
    EXPECT_TRUE(bc.overlap_point({11.5f, 0}));
    // Turned edge-on about y, it has no area left and collides with nothing.
    b.transform().set_local_euler_angles({0, 90, 0});
    engine.frame(testing::kFrame);
    EXPECT_EQ(bc.shape_count(), 0);
    b.transform().set_local_euler_angles({0, 60, 0});  // narrowed to half its width
    engine.frame(testing::kFrame);
    EXPECT_TRUE(bc.overlap_point({10.9f, 0}));
    EXPECT_FALSE(bc.overlap_point({11.1f, 0}));
}

}  // namespace
}  // namespace brimwell
