// Upright pictures drawn at another size than their own go straight into the off-screen
// picture; what they draw matches SDL's software renderer drawing the same quad. So do
// pictures at their own size, upright or turned, copied from kept turned copies.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/render/atlas.h"
#include "platform/render/batcher.h"

namespace brimwell {
namespace {

constexpr int kW = 96, kH = 64;
constexpr std::uint32_t kBackground = 0xff30506cu;
constexpr int kBorder = 2;

// A 30 x 20 picture with a bit of everything: gradients, a hard edge down the middle, an
// alpha ramp on the left and a transparent corner; its border repeats its edge.
Raster test_picture() {
    constexpr int w = 30, h = 20;
    Raster r;
    r.width = w + 2 * kBorder;
    r.height = h + 2 * kBorder;
    r.pixels.resize(static_cast<std::size_t>(r.width) * r.height);
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const int px = std::clamp(x - kBorder, 0, w - 1),
                      py = std::clamp(y - kBorder, 0, h - 1);
            const std::uint32_t red = static_cast<std::uint32_t>(px * 8);
            const std::uint32_t green = static_cast<std::uint32_t>(py * 12);
            const std::uint32_t blue = px < w / 2 ? 220 : 30;
            std::uint32_t alpha = px < 4 ? 60u * static_cast<std::uint32_t>(px) + 20 : 255;
            if (px > 24 && py > 15) alpha = 0;
            r.pixels[static_cast<std::size_t>(y) * r.width + x] =
                (alpha << 24) | (red << 16) | (green << 8) | blue;
        }
    }
    return r;
}

// One off-screen picture with its renderer, atlas and batcher: `direct` draws straight into
// the pixels where it can, otherwise everything goes through SDL.
struct Target {
    explicit Target(bool direct) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        atlas = std::make_unique<Atlas>(renderer, direct);
        batcher = std::make_unique<Batcher>(renderer, direct ? surface : nullptr);
        SDL_FillRect(surface, nullptr, kBackground);
        region = atlas->add(test_picture(), kBorder).value_or(AtlasRegion{});
    }
    ~Target() {
        batcher.reset();
        atlas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // The picture on the rectangle (x, y, w, h), then drawn out.
    void draw(float x, float y, float w, float h, SDL_Color tint) {
        const SDL_FPoint corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        const SDL_FPoint uv[4] = {{region.u0, region.v0},
                                  {region.u1, region.v0},
                                  {region.u1, region.v1},
                                  {region.u0, region.v1}};
        batcher->picture(region, corners, uv, tint);
        batcher->flush();
        SDL_RenderFlush(renderer);
    }
    std::uint32_t at(int x, int y) const {
        return static_cast<const std::uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<Batcher> batcher;
    AtlasRegion region;
};

// The largest difference of any channel between the two pictures, and how many pixels the
// drawing changed in `a`.
struct Comparison {
    int largest = 0;
    int changed = 0;
};
Comparison compare(const Target& a, const Target& b) {
    Comparison c;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t p = a.at(x, y), q = b.at(x, y);
            if (p != kBackground) ++c.changed;
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = std::abs(static_cast<int>((p >> shift) & 0xff) -
                                       static_cast<int>((q >> shift) & 0xff));
                c.largest = std::max(c.largest, d);
            }
        }
    }
    return c;
}

class PictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(sdl.surface, nullptr);
        ASSERT_NE(sdl.renderer, nullptr);
        ASSERT_NE(sdl.region.texture, nullptr);
        ASSERT_NE(direct.region.raster, nullptr);
        ASSERT_EQ(sdl.region.raster, nullptr);
    }
    Target sdl{false};
    Target direct{true};
};

TEST_F(PictureTest, AScaledPictureMatchesSdlsDrawingOfTheSameQuad) {
    // Wider and flatter than the picture (as a panel's card is drawn), then taller and
    // narrower, tinted and half transparent.
    const struct {
        float x, y, w, h;
        SDL_Color tint;
    } quads[] = {
        {5, 4, 66, 15, {255, 255, 255, 255}},
        {70, 2, 21, 58, {250, 180, 90, 160}},
        {8, 24, 40, 37, {255, 255, 255, 255}},
    };
    for (const auto& q : quads) {
        sdl.draw(q.x, q.y, q.w, q.h, q.tint);
        direct.draw(q.x, q.y, q.w, q.h, q.tint);
    }
    // Drawn straight into the pixels: SDL got nothing to draw.
    EXPECT_EQ(direct.batcher->calls(), 0);
    EXPECT_EQ(sdl.batcher->calls(), 3);
    const Comparison c = compare(sdl, direct);
    EXPECT_GT(c.changed, 66 * 15 + 21 * 58 + 40 * 37 - 200);  // less the transparent corners
    // 8-bit rounding in the filtering and the blending (SDL weighs in 128ths).
    EXPECT_LE(c.largest, 4);
}

TEST_F(PictureTest, APictureCutByTheClipMatchesTheUncutPart) {
    // The card reaching past the viewport is drawn inside it only, each pixel there as SDL
    // draws the whole quad. (Not as SDL draws it clipped: SDL cuts the picture to whole source
    // pixels, which moves what it samples by a fraction of a pixel.)
    direct.batcher->set_clip({20, 10, 40, 40});
    sdl.draw(10, 6, 60, 50, {255, 255, 255, 255});
    direct.draw(10, 6, 60, 50, {255, 255, 255, 255});
    EXPECT_EQ(direct.batcher->calls(), 0);
    int largest = 0, inside = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (x < 20 || x >= 60 || y < 10 || y >= 50) {
                ASSERT_EQ(direct.at(x, y), kBackground) << x << ", " << y;
                continue;
            }
            const std::uint32_t p = sdl.at(x, y), q = direct.at(x, y);
            inside += q != kBackground ? 1 : 0;
            for (int shift = 0; shift < 32; shift += 8) {
                largest = std::max(largest, std::abs(static_cast<int>((p >> shift) & 0xff) -
                                                     static_cast<int>((q >> shift) & 0xff)));
            }
        }
    }
    EXPECT_EQ(inside, 40 * 40);
    EXPECT_LE(largest, 4);
}

TEST_F(PictureTest, APictureAtItsOwnSizeIsCopiedStraightIntoThePixelsAsSdlCopiesIt) {
    // 30 x 20 on screen, or a fraction more (SDL takes the whole pixels), drawn twice.
    for (Target* t : {&sdl, &direct}) {
        const SDL_FPoint corners[4] = {{10, 10}, {40.4f, 10}, {40.4f, 30.3f}, {10, 30.3f}};
        const AtlasRegion& r = t->region;
        const SDL_FPoint uv[4] = {{r.u0, r.v0}, {r.u1, r.v0}, {r.u1, r.v1}, {r.u0, r.v1}};
        t->batcher->picture(r, corners, uv, {255, 255, 255, 255});
        t->batcher->picture(r, corners, uv, {255, 255, 255, 255});
        t->batcher->flush();
        SDL_RenderFlush(t->renderer);
    }
    EXPECT_EQ(sdl.batcher->calls(), 1);
    EXPECT_EQ(direct.batcher->calls(), 0);
    const Comparison c = compare(sdl, direct);
    EXPECT_EQ(c.changed, 30 * 20 - 5 * 4);  // less the transparent corner
    // 8-bit rounding of the premultiplied copy, over the half-transparent ramp blended twice.
    EXPECT_LE(c.largest, 4);
}

TEST_F(PictureTest, ATurnedPictureAtItsOwnSizeLandsTurnedAboutItsCentre) {
    // A quarter turn clockwise on screen about (40, 25): the picture's top edge runs down
    // the right-hand side. Each pixel (px, py) of the picture lands on (49 - py, 10 + px).
    const SDL_FPoint corners[4] = {{50, 10}, {50, 40}, {30, 40}, {30, 10}};
    const AtlasRegion& r = direct.region;
    const SDL_FPoint uv[4] = {{r.u0, r.v0}, {r.u1, r.v0}, {r.u1, r.v1}, {r.u0, r.v1}};
    direct.batcher->picture(r, corners, uv, {255, 255, 255, 255});
    direct.batcher->flush();
    EXPECT_EQ(direct.batcher->calls(), 0);
    const Raster source = test_picture();
    int changed = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x)
            changed += direct.at(x, y) != kBackground ? 1 : 0;
    }
    EXPECT_EQ(changed, 30 * 20 - 5 * 4);
    for (int py = 0; py < 20; ++py) {
        for (int px = 4; px < 30; ++px) {
            const std::uint32_t want = source.at(px + kBorder, py + kBorder);
            if (want >> 24 != 255) continue;  // the transparent corner
            ASSERT_EQ(direct.at(49 - py, 10 + px), want) << px << ", " << py;
        }
    }
    // The same turn a little off a quarter still lands on the same pixels.
    Target again{true};
    const float t = 0.004f;  // radians, within a step of the kept turns
    SDL_FPoint tilted[4];
    for (int i = 0; i < 4; ++i) {
        const float dx = corners[i].x - 40, dy = corners[i].y - 25;
        tilted[i] = {40 + dx * std::cos(t) - dy * std::sin(t),
                     25 + dx * std::sin(t) + dy * std::cos(t)};
    }
    again.batcher->picture(again.region, tilted, uv, {255, 255, 255, 255});
    EXPECT_EQ(compare(direct, again).largest, 0);
}

}  // namespace
}  // namespace brimwell
