// Drawing straight into pixels: blended rectangles and line triangles cover pixels by their
// centres, stay inside the clip, and never blend a pixel twice along a shared edge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/render/scaled_pictures.h"
#include "platform/render/soft_blend.h"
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

TEST(SoftRaster, RowsBlendAsOnePixelDoesForEveryAlpha) {
    // Every alpha over a few backgrounds, in rows long enough for four at a time and a
    // remainder: the same pixels as blend() gives one by one.
    std::vector<std::uint32_t> src, dst;
    for (std::uint32_t a = 0; a < 256; ++a) {
        for (std::uint32_t under : {0xff000000u, 0xffffffffu, 0x80336699u, 0x00000000u}) {
            src.push_back((a << 24) | ((a * 7) & 0xff) << 16 | ((255 - a) << 8) | (a * 3 & 0xff));
            dst.push_back(under);
        }
    }
    src.push_back(0x80ff0000u), dst.push_back(0xff0000ffu);  // a remainder of one
    std::vector<std::uint32_t> rows = dst, one = dst, colour = dst;
    soft::blend_row(rows.data(), src.data(), static_cast<int>(src.size()));
    for (std::size_t i = 0; i < src.size(); ++i) {
        const std::uint32_t s = src[i];
        const Rgba8 c{static_cast<std::uint8_t>(s >> 16), static_cast<std::uint8_t>(s >> 8),
                      static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(s >> 24)};
        one[i] = soft::blend(one[i], soft::pack(c, c.a));
        ASSERT_EQ(rows[i], one[i]) << "pixel " << i;
    }
    // Opaque replaces, transparent leaves the pixel.
    EXPECT_EQ(rows[255 * 4 + 2], src[255 * 4 + 2]);
    EXPECT_EQ(rows[2], dst[2]);
    // One colour over a row: as blend() of that colour.
    soft::blend_row(colour.data(), 0x59203040u, 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(colour[i], soft::blend(dst[i], soft::pack({0x20, 0x30, 0x40, 0x59}, 0x59)));
    EXPECT_EQ(colour[7], dst[7]);
}

TEST(SoftRaster, PremultipliedRowsBlendAsOnePixelDoesAndAsTheStraightColourWithinOne) {
    // Every alpha over four kinds of pixel, in groups of four of one alpha (so that whole
    // opaque and transparent groups take their short cuts), and a remainder of one.
    std::vector<std::uint32_t> src, dst, straight;
    for (std::uint32_t a = 0; a < 256; ++a) {
        for (std::uint32_t under : {0xff000000u, 0xffffffffu, 0x80336699u, 0x00000000u}) {
            const std::uint32_t r = (a * 7) & 0xff, g = 255 - a, b = (a * 3) & 0xff;
            straight.push_back((a << 24) | (r << 16) | (g << 8) | b);
            const auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            src.push_back((a << 24) | (pre(r) << 16) | (pre(g) << 8) | pre(b));
            dst.push_back(under);
        }
    }
    src.push_back(0x80400000u), dst.push_back(0xff0000ffu), straight.push_back(0x80800000u);
    std::vector<std::uint32_t> rows = dst;
    soft::blend_premultiplied_row(rows.data(), src.data(), static_cast<int>(src.size()));
    for (std::size_t i = 0; i < src.size(); ++i) {
        ASSERT_EQ(rows[i], soft::blend_premultiplied(dst[i], src[i])) << "pixel " << i;
        const std::uint32_t s = straight[i];
        const std::uint32_t want = soft::blend(
            dst[i],
            soft::pack({static_cast<std::uint8_t>(s >> 16), static_cast<std::uint8_t>(s >> 8),
                        static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(s >> 24)},
                       s >> 24));
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = static_cast<int>((rows[i] >> shift) & 0xff) -
                          static_cast<int>((want >> shift) & 0xff);
            ASSERT_LE(std::abs(d), 1) << "pixel " << i << ", bits from " << shift;
        }
    }
    EXPECT_EQ(rows[255 * 4 + 2], src[255 * 4 + 2]);  // opaque replaces
    EXPECT_EQ(rows[2], dst[2]);                      // transparent leaves the pixel
}

TEST(SoftRaster, APictureAtItsOwnSizeIsCopiedOnTheNearestWholePixels) {
    // A 3 x 2 picture drawn 3.6 x 2.2 from (1.4, 2.6): SDL takes it as 3 x 2 at (1, 3).
    const std::vector<std::uint32_t> picture = {0xff010203u, 0xff040506u, 0x00ffffffu,
                                                0xff070809u, 0xff0a0b0cu, 0xff0d0e0fu};
    Pixels p(8, 8);
    blend_picture(p.target(), {1.4f, 2.6f, 3.6f, 2.2f}, {picture.data(), 3, 3, 2}, {0, 0, 3, 2},
                  {255, 255, 255, 255});
    EXPECT_EQ(p.at(1, 3), 0xff010203u);
    EXPECT_EQ(p.at(2, 3), 0xff040506u);
    EXPECT_EQ(p.at(3, 3), kWhite);  // transparent
    EXPECT_EQ(p.at(3, 4), 0xff0d0e0fu);
    EXPECT_EQ(p.count(kWhite), 64 - 5);
    EXPECT_TRUE(unscaled({0, 0, 3, 2}, {0, 0, 3.6f, 2.2f}));
    EXPECT_FALSE(unscaled({0, 0, 3, 2}, {0, 0, 4, 2}));
    EXPECT_FALSE(unscaled({0, 0, 3, 2}, {0, 0, 2.9f, 2}));
}

TEST(SoftRaster, ScaledPicturesAreKeptForTheSameSizeAndPlaceWithinAPixel) {
    std::vector<std::uint32_t> picture(100 * 100, 0xff808080u);
    picture[0] = 0xff000000u;
    const PixelSource source{picture.data(), 100, 100, 100};
    ScaledPictures kept;
    PixelSpan span;
    const auto* first = kept.get(source, {0, 0, 100, 100}, {10.25f, 5, 150, 80}, span);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(span.x0, 10);
    EXPECT_EQ(span.width(), 150);
    EXPECT_EQ(first->size(), 150u * 80u);
    const std::vector<std::uint32_t> copy = *first;
    // Moved by whole pixels: the same picture, covering pixels moved as far.
    EXPECT_EQ(kept.get(source, {0, 0, 100, 100}, {30.25f, 7, 150, 80}, span), first);
    EXPECT_EQ(span.x0, 30);
    EXPECT_EQ(span.y0, 7);
    EXPECT_EQ(kept.size(), 1u);
    // A fraction of a pixel further, or another size: a new one.
    EXPECT_NE(kept.get(source, {0, 0, 100, 100}, {30.5f, 7, 150, 80}, span), nullptr);
    EXPECT_NE(kept.get(source, {0, 0, 100, 100}, {30.25f, 7, 151, 80}, span), nullptr);
    EXPECT_EQ(kept.size(), 3u);
    // As scale_picture() makes it.
    std::vector<std::uint32_t> fresh;
    scale_picture(source, {0, 0, 100, 100}, {10.25f, 5, 150, 80}, {10, 5, 160, 85}, fresh);
    EXPECT_EQ(fresh, copy);
    // Never more than the bound, the least recently drawn going first.
    for (int i = 0; i < static_cast<int>(ScaledPictures::kMaxPictures) + 50; ++i)
        kept.get(source, {0, 0, 100, 100}, {0, 0, 100.0f + static_cast<float>(i), 70}, span);
    EXPECT_LE(kept.size(), ScaledPictures::kMaxPictures);
    // Too large to keep.
    EXPECT_EQ(kept.get(source, {0, 0, 100, 100}, {0, 0, 2000, 2000}, span), nullptr);
}

TEST(SoftRaster, WaitingScaledPicturesAreKeptOnlyWhenTheyHoldStillOrAreMadeAhead) {
    std::vector<std::uint32_t> picture(100 * 100, 0xff808080u);
    const PixelSource source{picture.data(), 100, 100, 100};
    const PixelRect whole{0, 0, 100, 100};
    ScaledPictures kept;
    kept.set_wait_for_steady(true);
    PixelSpan span;
    // First asked for: not kept (the caller scales it this once), twice in a frame neither.
    kept.begin_frame();
    EXPECT_EQ(kept.get(source, whole, {10, 5, 150, 80}, span), nullptr);
    EXPECT_EQ(kept.get(source, whole, {10, 5, 150, 80}, span), nullptr);
    // Asked again in the next frame, moved by whole pixels: kept from now on.
    kept.begin_frame();
    const auto* held = kept.get(source, whole, {12, 5, 150, 80}, span);
    ASSERT_NE(held, nullptr);
    kept.begin_frame();
    EXPECT_EQ(kept.get(source, whole, {10, 5, 150, 80}, span), held);
    // A size that changes every frame (a pop-in) is never kept.
    for (int i = 1; i < 20; ++i) {
        kept.begin_frame();
        EXPECT_EQ(kept.get(source, whole, {10, 5, 150.0f + static_cast<float>(i), 80}, span),
                  nullptr);
    }
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.made(), 1u);
    // Made ahead: kept at once, tinted as drawn.
    EXPECT_NE(kept.prepared(source, whole, {0, 0, 90, 90}, {255, 0, 0, 255}, span, true), nullptr);
    EXPECT_EQ(kept.made(), 2u);
    kept.begin_frame();
    EXPECT_NE(kept.prepared(source, whole, {0, 0, 90, 90}, {255, 0, 0, 255}, span), nullptr);
    EXPECT_EQ(kept.made(), 2u);
}

}  // namespace
}  // namespace brimwell
