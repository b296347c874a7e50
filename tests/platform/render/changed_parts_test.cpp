// The parts of a window's picture handed to the display: all of it at first and after a
// change of size or when asked, then only rows and columns that changed, nothing when
// nothing did.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/render/changed_parts.h"

namespace brimwell {
namespace {

class ChangedPartsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        picture = SDL_CreateRGBSurfaceWithFormat(0, 100, 40, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(picture, nullptr);
        SDL_FillRect(picture, nullptr, 0xff203040u);
    }
    void TearDown() override { SDL_FreeSurface(picture); }
    void put(int x, int y, std::uint32_t v) {
        static_cast<std::uint32_t*>(picture->pixels)[y * (picture->pitch / 4) + x] = v;
    }
    static bool holds(const std::vector<SDL_Rect>& rects, int x, int y) {
        for (const SDL_Rect& r : rects) {
            if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
        }
        return false;
    }
    SDL_Surface* picture = nullptr;
    ChangedParts parts;
};

TEST_F(ChangedPartsTest, TheFirstPictureIsWholeThenOnlyWhatChangedAndNothingWhenTheSame) {
    auto rects = parts.find(*picture, false);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].w, 100);
    EXPECT_EQ(rects[0].h, 40);
    EXPECT_TRUE(parts.find(*picture, false).empty());

    // Two pixels far apart: each inside a part, and the parts much smaller than the picture.
    put(3, 2, 0xffffffffu);
    put(90, 35, 0xff000000u);
    rects = parts.find(*picture, false);
    EXPECT_TRUE(holds(rects, 3, 2));
    EXPECT_TRUE(holds(rects, 90, 35));
    long area = 0;
    for (const SDL_Rect& r : rects)
        area += static_cast<long>(r.w) * r.h;
    EXPECT_LE(area, 2 * ChangedParts::kBand);
    EXPECT_FALSE(holds(rects, 50, 20));
    // What was handed over is remembered: the same picture again is nothing.
    EXPECT_TRUE(parts.find(*picture, false).empty());
    // A change back to what it was before is a change too.
    put(3, 2, 0xff203040u);
    rects = parts.find(*picture, false);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(holds(rects, 3, 2));
}

TEST_F(ChangedPartsTest, AskedForOrAtAnotherSizeThePictureIsWhole) {
    parts.find(*picture, false);
    EXPECT_EQ(parts.find(*picture, true).size(), 1u);
    EXPECT_EQ(parts.find(*picture, true)[0].w, 100);
    SDL_Surface* wider = SDL_CreateRGBSurfaceWithFormat(0, 120, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(wider, nullptr);
    const auto rects = parts.find(*wider, false);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].w, 120);
    SDL_FreeSurface(wider);
}

}  // namespace
}  // namespace brimwell
