// Pictures of the catalogue in the atlas: a software target gets small pictures at exactly
// their size on screen, up to a number of sizes per sprite; larger ones come from the
// halving levels.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/render/atlas.h"
#include "platform/render/fonts.h"
#include "platform/render/sprite_catalogue.h"
#include "platform/render/sprite_textures.h"

namespace brimwell {
namespace {

class SpriteTexturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        atlas = std::make_unique<Atlas>(renderer);
        catalogue = SpriteCatalogue::parse(R"({ "sprites": {
            "grain": { "size": [1, 1], "ppu": 64,
                       "layers": [ { "shape": "circle", "fill": "white" } ] },
            "bar":   { "size": [4, 1], "ppu": 64,
                       "layers": [ { "shape": "rect", "radius": 0.2, "fill": "white" } ] } } })",
                                           "test");
    }
    void TearDown() override {
        atlas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Atlas> atlas;
    FontSet fonts{""};
    SpriteCatalogue catalogue;
};

TEST_F(SpriteTexturesTest, SmallPicturesComeAtTheirWholePixelSizeOnASoftwareTarget) {
    SpriteTextures exact(*atlas, fonts, true);
    const SpriteDef& grain = *catalogue.find("grain");
    struct Case {
        float w, h;
        int want_w, want_h;
    };
    const Case cases[] = {
        {9.14f, 9.14f, 9, 9}, {9.9f, 9.9f, 9, 9}, {20, 20, 20, 20}, {1.5f, 1.5f, 1, 1}};
    for (const Case& c : cases) {
        const AtlasRegion* r = exact.region(grain, c.w, c.h);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->width, c.want_w) << c.w;
        EXPECT_EQ(r->height, c.want_h) << c.h;
    }
    // A bar drawn four times wider than high fits whole pixels at 40 x 10...
    EXPECT_EQ(exact.region(*catalogue.find("bar"), 40, 10)->width, 40);
    // ...but squeezed to 40 x 30 it cannot, and comes from a level at least that large.
    const AtlasRegion* squeezed = exact.region(*catalogue.find("bar"), 40, 30);
    EXPECT_GE(squeezed->width, 40);
    EXPECT_GE(squeezed->height, 16);
    // Past 64 pixels, and without asking for it, the halving levels serve (at most the
    // sprite's full 64 pixels).
    EXPECT_EQ(exact.region(grain, 100, 100)->width, 64);
    SpriteTextures levels(*atlas, fonts);
    EXPECT_EQ(levels.region(grain, 9.14f, 9.14f)->width, 16);
}

TEST_F(SpriteTexturesTest, AnAnimatedSizeStopsMakingPicturesAfterSixteenSizes) {
    SpriteTextures exact(*atlas, fonts, true);
    const SpriteDef& grain = *catalogue.find("grain");
    for (int px = 10; px < 10 + static_cast<int>(SpriteTextures::kExactSizes); ++px)
        EXPECT_EQ(exact.region(grain, static_cast<float>(px), static_cast<float>(px))->width, px);
    // The next new size comes from a level instead.
    EXPECT_EQ(exact.region(grain, 40, 40)->width, 64);
    // Sizes made before still come exact.
    EXPECT_EQ(exact.region(grain, 12, 12)->width, 12);
}

TEST_F(SpriteTexturesTest, WaitingForSteadySizesMakesExactPicturesOnlyForSizesThatHold) {
    SpriteTextures exact(*atlas, fonts, true);
    exact.set_wait_for_steady(true);
    const SpriteDef& grain = *catalogue.find("grain");
    // The sprite's first size is exact at once.
    exact.begin_frame();
    EXPECT_EQ(exact.region(grain, 16, 16)->width, 16);
    // Another size first asked for, even twice in one frame, comes from a level...
    EXPECT_EQ(exact.region(grain, 20, 20)->width, 32);
    EXPECT_EQ(exact.region(grain, 20, 20)->width, 32);
    // ...and exact once it is asked for again in the next frame.
    exact.begin_frame();
    EXPECT_EQ(exact.region(grain, 20, 20)->width, 20);
    // A size that grows every frame (a star popping in) never gets pictures of its own, nor
    // does a size that comes back after a frame away.
    const std::size_t made = atlas->added();
    for (int px = 21; px <= 32; ++px) {
        exact.begin_frame();
        EXPECT_GE(exact.region(grain, static_cast<float>(px), static_cast<float>(px))->width, px);
    }
    exact.begin_frame();
    exact.region(grain, 30, 30);
    exact.begin_frame();
    exact.begin_frame();
    EXPECT_EQ(exact.region(grain, 30, 30)->width, 32);
    EXPECT_EQ(atlas->added(), made) << "the levels made for 20 pixels serve every size";
    // Made ahead, a size is exact at once.
    EXPECT_EQ(exact.region(grain, 24, 24, true)->width, 24);
}

TEST_F(SpriteTexturesTest, PreparedAheadEverySmallerLevelIsMadeThenAndNotDuringTheFrames) {
    SpriteTextures exact(*atlas, fonts, true);
    exact.set_wait_for_steady(true);
    const SpriteDef& grain = *catalogue.find("grain");
    exact.prepare(grain, 64, 64, true);
    const std::size_t made = atlas->added();
    // The 64 pixels of the full level, then 32, 16, 8 and 4.
    EXPECT_GE(made, 5u);
    for (int px = 64; px >= 3; --px) {
        exact.begin_frame();
        ASSERT_NE(exact.region(grain, static_cast<float>(px), static_cast<float>(px)), nullptr);
    }
    EXPECT_EQ(atlas->added(), made);
    // Without every level, only the picture for the size.
    SpriteTextures one(*atlas, fonts, true);
    one.prepare(*catalogue.find("bar"), 40, 10, false);
    EXPECT_EQ(atlas->added(), made + 1);
    EXPECT_EQ(one.region(*catalogue.find("bar"), 40, 10)->width, 40);
}

}  // namespace
}  // namespace brimwell
