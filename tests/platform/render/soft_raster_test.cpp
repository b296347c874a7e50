// Drawing straight into pixels: blended rectangles and line triangles cover pixels by their
// centres, stay inside the clip, and never blend a pixel twice along a shared edge.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/soft_raster.h"

namespace brimwell {
namespace {

constexpr std::uint32_t kWhite = 0xffffffffu;

class Pixels {
  public:
    Pixels(int w, int h) : w_(w), h_(h), data_(static_cast<std::size_t>(w) * h, kWhite) {}
    PixelTarget target() { return {data_.data(), w_, 0, 0, w_, h_}; }
    std::uint32_t at(int x, int y) const { return data_[static_cast<std::size_t>(y) * w_ + x]; }
    int count(std::uint32_t value) const {
        int n = 0;
        for (std::uint32_t p : data_)
            n += p == value ? 1 : 0;
        return n;
    }

  private:
    int w_, h_;
    std::vector<std::uint32_t> data_;
};

TEST(SoftRaster, ARectBlendsOverThePixelsWhoseCentresItHoldsAndStaysInTheClip) {
    Pixels p(20, 10);
    // Half-transparent black from x 2.4 to 6.6: pixel centres 2.5 .. 6.5, five columns.
    blend_rect(p.target(), 2.4f, 1.0f, 4.2f, 2.0f, {0, 0, 0, 128});
    EXPECT_EQ(p.at(2, 1), 0xff7f7f7fu);  // 255 * 127 / 255, as SDL blends
    EXPECT_EQ(p.at(6, 2), 0xff7f7f7fu);
    EXPECT_EQ(p.at(1, 1), kWhite);
    EXPECT_EQ(p.at(7, 1), kWhite);
    EXPECT_EQ(p.at(2, 3), kWhite);
    EXPECT_EQ(p.count(0xff7f7f7fu), 10);
    // An opaque rectangle far past the clip fills the clip only.
    Pixels q(20, 10);
    PixelTarget clipped = q.target();
    clipped.x0 = 5, clipped.x1 = 8, clipped.y0 = 2, clipped.y1 = 4;
    blend_rect(clipped, -100, -100, 1000, 1000, {255, 0, 0, 255});
    EXPECT_EQ(q.count(0xffff0000u), 6);
    EXPECT_EQ(q.at(5, 2), 0xffff0000u);
    EXPECT_EQ(q.at(4, 2), kWhite);
    // Nothing for no alpha, no size or a size that is not a number.
    blend_rect(q.target(), 0, 0, 20, 10, {0, 0, 0, 0});
    blend_rect(q.target(), 0, 0, -3, 10, {0, 0, 0, 255});
    blend_rect(q.target(), 0, 0, NAN, 10, {0, 0, 0, 255});
    EXPECT_EQ(q.count(kWhite), 200 - 6);
}

TEST(SoftRaster, TrianglesSharingAnEdgeBlendEachPixelOnceAndTheEdgesFade) {
    // A strip 8 pixels high across a 16-pixel picture, as two triangles in both windings,
    // its middle opaque and its outer quarter fading.
    const std::vector<Vec2> corners = {{0, 2}, {16, 2}, {16, 10}, {0, 10}};
    const std::vector<float> across = {0, 0, 1, 1};
    for (const std::vector<int>& indices :
         {std::vector<int>{0, 1, 2, 0, 2, 3}, std::vector<int>{0, 2, 1, 0, 3, 2}}) {
        Pixels p(16, 12);
        blend_line_triangles(p.target(), corners, across, indices, 0.25f, {0, 0, 0, 128});
        // Rows 4 .. 7 lie in the middle half: half-black everywhere, the diagonal included.
        for (int y = 4; y < 8; ++y) {
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(p.at(x, y), 0xff7f7f7fu) << x << ", " << y;
        }
        // The outer rows are lighter, and nothing lies outside the strip.
        EXPECT_GT(p.at(8, 2) & 0xff, 0x7fu);
        EXPECT_LT(p.at(8, 2) & 0xff, 0xffu);
        EXPECT_EQ(p.at(8, 1), kWhite);
        EXPECT_EQ(p.at(8, 10), kWhite);
    }
}

TEST(SoftRaster, TrianglesWithoutAreaOrOutsideTheClipDrawNothing) {
    Pixels p(8, 8);
    const std::vector<Vec2> flat = {{0, 0}, {8, 8}, {4, 4}, {20, 20}, {30, 20}, {30, 30}};
    const std::vector<float> across = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    blend_line_triangles(p.target(), flat, across, {0, 1, 2, 3, 4, 5}, 0.25f, {0, 0, 0, 255});
    const std::vector<Vec2> odd = {{0, 0}, {NAN, 3}, {5, 5}};
    blend_line_triangles(p.target(), odd, {0, 1, 0}, {0, 1, 2}, 0.25f, {0, 0, 0, 255});
    EXPECT_EQ(p.count(kWhite), 64);
}

}  // namespace
}  // namespace brimwell
