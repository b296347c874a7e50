// Sprites drawn into pixels: smooth edges, outlines inside the edge, gradients and text.
#include <gtest/gtest.h>

#include "platform/render/fonts.h"
#include "platform/render/sprite_raster.h"

namespace brimwell {
namespace {

std::uint32_t alpha(std::uint32_t p) {
    return p >> 24;
}
std::uint32_t red(std::uint32_t p) {
    return (p >> 16) & 0xff;
}
std::uint32_t blue(std::uint32_t p) {
    return p & 0xff;
}

SpriteDef one_layer(ShapeLayer layer, Vec2 size = {10, 10}) {
    SpriteDef s;
    s.name = "test";
    s.size = size;
    s.layers.push_back(std::move(layer));
    return s;
}

TEST(Raster, ACircleIsOpaqueInsideClearOutsideAndBlendedOnItsEdge) {
    ShapeLayer l;
    l.kind = ShapeKind::Circle;
    l.radius = 4.8f;  // its rim falls inside the pixels next to the sprite's edge
    l.fill = {true, {1, 0, 0, 1}, {1, 0, 0, 1}};
    const Raster r = rasterize_sprite(one_layer(l), 4, nullptr, 2);  // 40 + 2 x 2 pixels
    ASSERT_EQ(r.width, 44);
    EXPECT_EQ(alpha(r.at(22, 22)), 255u);
    EXPECT_EQ(alpha(r.at(3, 3)), 0u);
    // The rim's pixels are partly covered, and the clear pixels next to it carry its colour
    // so that filtering never darkens the edge.
    int partial = 0;
    for (int x = 0; x < r.width; ++x) {
        const std::uint32_t a = alpha(r.at(x, 22));
        partial += a > 10 && a < 245 ? 1 : 0;
    }
    EXPECT_EQ(partial, 2);
    EXPECT_EQ(alpha(r.at(1, 22)), 0u);
    EXPECT_EQ(red(r.at(1, 22)), 255u);
}

TEST(Raster, AnOutlineLiesInsideTheEdgeAroundTheFill) {
    ShapeLayer l;
    l.kind = ShapeKind::Rect;
    l.size = {10, 10};
    l.fill = {true, {0, 0, 1, 1}, {0, 0, 1, 1}};
    l.outline = {1, 0, 0, 1};
    l.outline_width = 1;
    const Raster r = rasterize_sprite(one_layer(l), 4, nullptr, 0);
    EXPECT_EQ(red(r.at(1, 20)), 255u);    // within the outer unit: outline
    EXPECT_EQ(blue(r.at(20, 20)), 255u);  // the middle: fill
    EXPECT_EQ(alpha(r.at(0, 0)), 255u);   // a square corner reaches the sprite's corner
    // Without a fill, the outline is a ring and the middle stays clear.
    l.fill.visible = false;
    const Raster ring = rasterize_sprite(one_layer(l), 4, nullptr, 0);
    EXPECT_EQ(alpha(ring.at(20, 20)), 0u);
    EXPECT_EQ(alpha(ring.at(1, 20)), 255u);
}

TEST(Raster, AGradientRunsFromBottomToTopAndTextLayersDraw) {
    ShapeLayer l;
    l.kind = ShapeKind::Rect;
    l.size = {10, 10};
    l.fill = {true, {1, 0, 0, 1}, {0, 0, 1, 1}};
    const Raster r = rasterize_sprite(one_layer(l), 4, nullptr, 0);
    EXPECT_GT(red(r.at(20, 1)), 240u);
    EXPECT_GT(blue(r.at(20, 38)), 240u);
    EXPECT_NEAR(static_cast<int>(red(r.at(20, 20))), 128, 8);

    FontSet fonts("");
    ASSERT_TRUE(fonts.available());
    ShapeLayer t;
    t.kind = ShapeKind::Text;
    t.text = "8";
    t.text_height = 8;
    t.bold = true;
    t.fill = {true, {0, 0, 0, 1}, {0, 0, 0, 1}};
    const Raster text = rasterize_sprite(one_layer(t), 4, &fonts, 0);
    // The digit's ink is centred: opaque pixels above and below the middle row, none at the
    // sprite's top and bottom rows.
    int top = 0, bottom = 0, rim = 0;
    for (int y = 0; y < text.height; ++y) {
        for (int x = 0; x < text.width; ++x) {
            if (alpha(text.at(x, y)) < 128) continue;
            (y < text.height / 2 ? top : bottom)++;
            rim += y == 0 || y == text.height - 1;
        }
    }
    EXPECT_GT(top, 50);
    EXPECT_GT(bottom, 50);
    EXPECT_LT(std::abs(top - bottom), (top + bottom) / 5);
    EXPECT_EQ(rim, 0);
}

}  // namespace
}  // namespace brimwell
