// Line tessellation: the triangles cover the line's true area, and held or doubled-back
// pointers give sound geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/render/polyline.h"

namespace brimwell {
namespace {

float area(const LineMesh& m) {
    float sum = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec2 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

void expect_sound(const LineMesh& m) {
    ASSERT_EQ(m.positions.size(), m.across.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (int i : m.indices) {
        ASSERT_GE(i, 0);
        ASSERT_LT(static_cast<std::size_t>(i), m.positions.size());
    }
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        EXPECT_TRUE(std::isfinite(m.positions[i].x) && std::isfinite(m.positions[i].y));
        EXPECT_GE(m.across[i], 0);
        EXPECT_LE(m.across[i], 1);
    }
}

TEST(Polyline, AStraightLineCoversItsRectangleAndTwoRoundCaps) {
    LineMesh m;
    tessellate_line({{0, 0}, {50, 0}, {100, 0}}, 10, m);
    expect_sound(m);
    // 100 x 10 plus a circle of radius 5 (its fans are inscribed polygons, a little less).
    const float want = 100 * 10 + std::numbers::pi_v<float> * 25;
    EXPECT_NEAR(area(m), want, want * 0.01f);
}

TEST(Polyline, AHeldPointerAddsNothingAndOnePointIsADot) {
    LineMesh held, dot;
    std::vector<Vec2> same(200, Vec2{30, 40});
    tessellate_line(same, 8, held);
    tessellate_line({{30, 40}}, 8, dot);
    expect_sound(held);
    EXPECT_EQ(held.indices.size(), dot.indices.size());
    // A round dot of the line's width (its fan is an inscribed polygon).
    EXPECT_NEAR(area(held), std::numbers::pi_v<float> * 16, 0.1f * 50);

    // Points a pixel apart on a straight stroke give the same cover as its two ends.
    LineMesh dense, sparse;
    std::vector<Vec2> pts;
    for (int i = 0; i <= 100; ++i)
        pts.push_back({static_cast<float>(i), 0});
    tessellate_line(pts, 8, dense);
    tessellate_line({{0, 0}, {100, 0}}, 8, sparse);
    EXPECT_NEAR(area(dense), area(sparse), 1.0f);
    EXPECT_LT(dense.indices.size(), 3u * 120);
}

TEST(Polyline, PointsOnAStraightRunAreMergedButACurveKeepsItsShape) {
    // Three hundred points, three pixels apart, on a straight slant: as few triangles as the
    // two ends give, and the same cover.
    std::vector<Vec2> slant;
    for (int i = 0; i < 300; ++i)
        slant.push_back({3.0f * static_cast<float>(i), 1.5f * static_cast<float>(i)});
    LineMesh many, two;
    tessellate_line(slant, 8, many);
    tessellate_line({slant.front(), slant.back()}, 8, two);
    expect_sound(many);
    EXPECT_LE(many.indices.size(), two.indices.size() + 3u * 12);
    EXPECT_NEAR(area(many), area(two), area(two) * 0.002f);
    // A half circle of radius 200 keeps its area: the chords that replace its points stray
    // less than a quarter of a pixel.
    std::vector<Vec2> arc;
    for (int i = 0; i <= 400; ++i) {
        const float a = std::numbers::pi_v<float> * static_cast<float>(i) / 400;
        arc.push_back({200 * std::cos(a), 200 * std::sin(a)});
    }
    LineMesh bent;
    tessellate_line(arc, 8, bent);
    expect_sound(bent);
    const float want = std::numbers::pi_v<float> * 200 * 8 + std::numbers::pi_v<float> * 16;
    EXPECT_NEAR(area(bent), want, want * 0.01f);
    EXPECT_LT(bent.indices.size(), 3u * 2 * 400);
}

TEST(Polyline, SharpBendsAndReversalsStayFiniteAndFilled) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        float min_area;
    };
    const Case cases[] = {
        // A right angle: both legs' rectangles (the corner square once) and no gaps.
        {"right angle", {{0, 0}, {50, 0}, {50, 50}}, 50 * 10 + 50 * 10 - 25},
        {"doubling back", {{0, 0}, {60, 0}, {0, 0.001f}}, 60 * 10},
        {"zigzag", {{0, 0}, {20, 20}, {40, 0}, {60, 20}, {80, 0}}, 4 * 28.28f * 10 * 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineMesh m;
        tessellate_line(c.points, 10, m);
        expect_sound(m);
        EXPECT_GT(area(m), c.min_area);
    }
}

TEST(Polyline, NonFinitePointsAreSkippedAndThinLinesAreAPixelWide) {
    LineMesh m;
    tessellate_line({{0, 0}, {NAN, 5}, {100, 0}}, 0.1f, m);
    expect_sound(m);
    EXPECT_NEAR(area(m), 100 * 1 + std::numbers::pi_v<float> * 0.25f, 2.0f);
}

}  // namespace
}  // namespace brimwell
