// Whole frames drawn off-screen, checked at known pixels: where sprites land, which camera
// draws what, the order of drawing, colours of tints and materials, lines and text.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "platform/log/log.h"
#include "platform/render/animation.h"
#include "platform/render/sprite_catalogue.h"
#include "render_test_support.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

using testing::luminance;
using testing::near_color;
using testing::RenderTest;

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kBlack{0, 0, 0, 1};

// Counts the pixels of a rectangle darker than `below`.
int dark_pixels(const Picture& p, int x0, int y0, int x1, int y1, float below = 0.5f) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            n += luminance(p.at(x, y)) < below ? 1 : 0;
    }
    return n;
}

class FrameTest : public RenderTest {};

TEST_F(FrameTest, ASpriteLandsWhereItsCameraMapsItsWorldPoint) {
    world_camera(5, {0, 0, -10});
    // 72 pixels a unit: a 1 x 1 sprite at (2, 1) covers x 748..820, y 252..324.
    sprite("white", {2, 1, 0}, {1, 1}, kRed);
    const Picture p = frame();
    EXPECT_TRUE(near_color(p.at(784, 288), kRed));
    EXPECT_TRUE(near_color(p.at(750, 254), kRed));
    EXPECT_TRUE(near_color(p.at(818, 322), kRed));
    EXPECT_TRUE(near_color(p.at(744, 288), kBackground));
    EXPECT_TRUE(near_color(p.at(824, 288), kBackground));
    EXPECT_TRUE(near_color(p.at(784, 248), kBackground));
    EXPECT_TRUE(near_color(p.at(784, 328), kBackground));
    EXPECT_TRUE(near_color(p.at(640, 360), kBackground));
}

TEST_F(FrameTest, TheUiCameraDrawsOnlyUnderUiRootAndAboveTheWorld) {
    Camera& world = world_camera(5);
    GameObject& root = engine->create_object("UI Root");
    Camera& ui = root.add_component<Camera>();
    ui.ui = true;
    ui.depth = 1;
    ui.clear = false;
    ui.orthographic_size = 240;  // 480 UI units to the picture's height
    // A world sprite 4 units (288 pixels) square under a UI sprite 150 units (225 pixels).
    sprite("white", {0, 0, 0}, {4, 4}, kRed);
    sprite("white", {0, 0, 0}, {150, 150}, kBlue, &root);
    Picture p = frame();
    EXPECT_TRUE(near_color(p.at(640, 360), kBlue));
    EXPECT_TRUE(near_color(p.at(640, 360 - 130), kRed));  // the world sprite around it
    EXPECT_TRUE(near_color(p.at(640 - 130, 360), kRed));
    // Without the UI camera, the world camera draws nothing under UI Root, though the UI
    // sprite would cover its whole view.
    ui.set_enabled(false);
    p = frame();
    EXPECT_TRUE(near_color(p.at(640, 360), kRed));
    EXPECT_TRUE(near_color(p.at(100, 100), kBackground));
    // Nor does the UI camera draw the world: a world sprite where the UI camera would show it.
    ui.set_enabled(true);
    world.set_enabled(false);
    ui.clear = true;
    sprite("white", {200, 0, 0}, {40, 40}, kGreen);  // UI camera: x 940, 60 pixels wide
    p = frame();
    EXPECT_TRUE(near_color(p.at(640, 360), kBlue));
    EXPECT_TRUE(near_color(p.at(940, 360), ui.background));
    // A UI camera below the world camera is painted over by the world camera's clear.
    world.set_enabled(true);
    ui.depth = -1;
    p = frame();
    EXPECT_TRUE(near_color(p.at(640, 360), kRed));
    EXPECT_TRUE(near_color(p.at(640, 360 - 160), kBackground));
}

TEST_F(FrameTest, FartherZDrawsFirstThenLayerAndOrderDecide) {
    world_camera(5);
    struct Case {
        const char* what;
        Vec3 a_at;
        std::int32_t a_order, a_layer;
        Vec3 b_at;
        std::int32_t b_order, b_layer;
        Color want;
    };
    const Case cases[] = {
        {"nearer b covers a", {0, 0, 1}, 0, 0, {0, 0, 0}, 0, 0, kBlue},
        {"nearer a covers b", {0, 0, -1}, 0, 0, {0, 0, 0}, 0, 0, kRed},
        {"same z: higher order last", {0, 0, 0}, 5, 0, {0, 0, 0}, 2, 0, kRed},
        {"same z and order: scene order", {0, 0, 0}, 0, 0, {0, 0, 0}, 0, 0, kBlue},
        {"higher layer last whatever z", {0, 0, -3}, 0, 0, {0, 0, 3}, 0, 1, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer& a = sprite("white", c.a_at, {2, 2}, kRed);
        SpriteRenderer& b = sprite("white", c.b_at, {2, 2}, kBlue);
        a.sorting_order = c.a_order, a.layer = c.a_layer;
        b.sorting_order = c.b_order, b.layer = c.b_layer;
        EXPECT_TRUE(near_color(frame().at(640, 360), c.want));
        a.game_object().set_active(false);
        b.game_object().set_active(false);
    }
}

TEST_F(FrameTest, CamerasDrawInDepthOrderEachClearingOnlyItsViewport) {
    Camera& left = world_camera(5, {0, 0, -10}, "left");
    left.viewport = {0, 0, 0.5f, 1};
    left.background = kGreen;
    Camera& all = world_camera(5, {0, 0, -10}, "all");
    all.background = kBlue;
    all.depth = -1;
    const Picture p = frame();
    EXPECT_TRUE(near_color(p.at(100, 360), kGreen));  // the later camera's own viewport
    EXPECT_TRUE(near_color(p.at(1100, 360), kBlue));  // the earlier camera's picture stays
}

TEST_F(FrameTest, PicturesReachingPastTheViewportAreCutToItAndStillDrawInside) {
    // A camera on the left half; a plain veil twice the view's size, and a star and a circle
    // that hang over its right edge at x = 640.
    Camera& left = world_camera(5);
    left.viewport = {0, 0, 0.5f, 1};
    sprite("white", {0, 0, 0}, {40, 20}, {0, 0, 0, 0.5f});
    sprite("circle", {4.4f, 0, -1}, {2, 2}, kRed);
    const Picture p = frame();
    // Half black over the white background, everywhere in the viewport, nowhere beyond.
    EXPECT_TRUE(near_color(p.at(5, 5), {0.5f, 0.5f, 0.5f, 1}, 4.0f / 255));
    EXPECT_TRUE(near_color(p.at(400, 700), {0.5f, 0.5f, 0.5f, 1}, 4.0f / 255));
    // The circle (centre at x 320 + 4.4 * 72 = 637 of the half-width view) is cut at the
    // viewport's edge: red up to it, not past it.
    EXPECT_TRUE(near_color(p.at(600, 360), kRed, 8.0f / 255));
    EXPECT_TRUE(near_color(p.at(636, 360), kRed, 8.0f / 255));
    EXPECT_FALSE(near_color(p.at(650, 360), kRed, 0.3f));
}

class SquareFrameTest : public RenderTest {
  protected:
    RenderConfig config() const override {
        return {.window = false, .width = 1000, .height = 1000, .data_dir = testing::kData};
    }
};

TEST_F(SquareFrameTest, ThePictureIsLetterboxedBetweenBars) {
    world_camera(5);
    render->set_bar_color(kBlack);
    EXPECT_FLOAT_EQ(render->screen_size().x, 1000);
    const ViewRect pic = render->picture_rect();
    EXPECT_FLOAT_EQ(pic.y, 218.75f);
    EXPECT_FLOAT_EQ(pic.height, 562.5f);
    sprite("white", {0, 0, 0}, {1, 1}, kRed);
    const Picture p = frame();
    EXPECT_TRUE(near_color(p.at(500, 100), kBlack));
    EXPECT_TRUE(near_color(p.at(500, 900), kBlack));
    EXPECT_TRUE(near_color(p.at(500, 225), kBackground));
    EXPECT_TRUE(near_color(p.at(10, 775), kBackground));
    EXPECT_TRUE(near_color(p.at(500, 500), kRed));
}

TEST_F(FrameTest, TheDrawnColourIsTheMaterialTimesTheTint) {
    world_camera(5);
    SpriteRenderer& s = sprite("white", {0, 0, 0}, {2, 2}, {0.5f, 1, 1, 1});
    s.set_material("red");
    const Color red = render->shared_material("red")->color;
    EXPECT_TRUE(near_color(frame().at(640, 360), {red.r * 0.5f, red.g, red.b, 1}));
    // Half transparent over the white background; red itself decides play, so it is drawn
    // in its shown look.
    s.tint = {1, 1, 1, 0.5f};
    const Color shown = render->catalogue().shown(red);
    EXPECT_TRUE(near_color(frame().at(640, 360),
                           {(shown.r + 1) / 2, (shown.g + 1) / 2, (shown.b + 1) / 2, 1},
                           4.0f / 255));
}

TEST_F(FrameTest, ARenderersOwnMaterialDoesNotLeakToOthers) {
    world_camera(5);
    SpriteRenderer& a = sprite("white", {-2, 0, 0}, {1, 1});
    SpriteRenderer& b = sprite("white", {2, 0, 0}, {1, 1});
    a.material().color = kGreen;
    Picture p = frame();
    EXPECT_TRUE(near_color(p.at(640 - 144, 360), kGreen));
    EXPECT_TRUE(near_color(p.at(640 + 144, 360), {1, 1, 1, 1}));
    EXPECT_EQ(b.material().name, "default");
    EXPECT_TRUE(near_color(b.material().color, {1, 1, 1, 1}));

    // Changing the shared material reaches renderers without a copy of their own only.
    SpriteRenderer& c = sprite("white", {0, 2, 0}, {1, 1});
    render->shared_material("default")->color = kBlue;
    p = frame();
    EXPECT_TRUE(near_color(p.at(640, 360 - 144), kBlue));
    EXPECT_TRUE(near_color(p.at(640 - 144, 360), kGreen));
    EXPECT_TRUE(near_color(p.at(640 + 144, 360), {1, 1, 1, 1}));

    // Another shared material replaces the own copy.
    a.set_material("red");
    EXPECT_TRUE(near_color(frame().at(640 - 144, 360),
                           render->catalogue().shown(render->shared_material("red")->color)));
    (void)c;
}

TEST_F(FrameTest, ALineCoversItsWidthAlongItsPointsWithRoundedEnds) {
    world_camera(5);
    GameObject& o = engine->create_object("line");
    LineRenderer& line = o.add_component<LineRenderer>();
    line.width = 0.5f;  // 36 pixels
    line.tint = kBlack;
    // An L: from (-3, 0) right to (1, 0), then up to (1, 3).
    line.set_vertex_count(3);
    line.set_position(0, {-3, 0, 0});
    line.set_position(1, {1, 0, 0});
    line.set_position(2, {1, 3, 0});
    const Picture p = frame();
    EXPECT_TRUE(near_color(p.at(640 - 100, 360), kBlack));       // along the first leg
    EXPECT_TRUE(near_color(p.at(640 - 100, 360 + 16), kBlack));  // just inside its edge
    EXPECT_TRUE(near_color(p.at(640 - 100, 360 + 22), kBackground));
    EXPECT_TRUE(near_color(p.at(640 + 72, 360 - 150), kBlack));  // along the second leg
    EXPECT_TRUE(near_color(p.at(640 + 72 + 24, 360 - 150), kBackground));
    // Round cap before the first point and a filled outer corner at the bend.
    EXPECT_TRUE(near_color(p.at(640 - 216 - 12, 360), kBlack));
    EXPECT_TRUE(near_color(p.at(640 - 216 - 24, 360), kBackground));
    EXPECT_TRUE(near_color(p.at(640 + 72 + 10, 360 + 10), kBlack));
    // The edge is smoothed: a pixel across it is blended, neither line nor background.
    int blended = 0;
    for (int y = 360 + 14; y < 360 + 22; ++y) {
        const float l = luminance(p.at(640 - 100, y));
        blended += l > 0.1f && l < 0.9f ? 1 : 0;
    }
    EXPECT_GE(blended, 1);
}

TEST_F(FrameTest, ALineDrawnAgainIsTheSameAndFollowsItsPointsAndTheCamera) {
    Camera& cam = world_camera(5);
    LineRenderer& line = engine->create_object("line").add_component<LineRenderer>();
    line.width = 0.5f;
    line.tint = kBlack;
    line.positions = {{-3, 0, 0}, {1, 0, 0}};
    const Picture first = frame();
    EXPECT_EQ(frame().argb, first.argb);  // drawn again from what was kept
    EXPECT_TRUE(near_color(first.at(640 - 100, 360), kBlack));
    // A point moves (the line is still being drawn): it is drawn where it is now.
    line.positions[1] = {1, 2, 0};
    Picture p = frame();
    EXPECT_NE(p.argb, first.argb);
    EXPECT_TRUE(near_color(p.at(640 + 36, 360), kBackground));
    EXPECT_TRUE(near_color(p.at(640 + 72, 360 - 144), kBlack));
    // In another colour, and through a camera that moved: drawn anew too.
    line.tint = kRed;
    cam.transform().set_position({1, 0, -10});
    p = frame();
    EXPECT_TRUE(near_color(p.at(640 + 72 - 72, 360 - 144), kRed));
    EXPECT_TRUE(near_color(p.at(640 + 72, 360 - 144), kBackground));
}

TEST_F(FrameTest, TextDrawsDarkLettersAroundItsOriginAsAligned) {
    world_camera(5);
    GameObject& o = engine->create_object("label");
    TextMesh& t = o.add_component<TextMesh>();
    t.text = "HELLO";
    t.character_size = 1;  // 72-pixel letters
    t.tint = kBlack;
    Picture p = frame();
    // Centred: ink left and right of the origin, within the letters' height.
    EXPECT_GT(dark_pixels(p, 440, 320, 640, 400), 500);
    EXPECT_GT(dark_pixels(p, 640, 320, 840, 400), 500);
    EXPECT_EQ(dark_pixels(p, 0, 0, 1280, 300), 0);
    EXPECT_EQ(dark_pixels(p, 0, 420, 1280, 720), 0);
    // Left-aligned: all of it right of the origin.
    t.alignment = TextAlign::Left;
    p = frame();
    EXPECT_EQ(dark_pixels(p, 0, 0, 636, 720), 0);
    EXPECT_GT(dark_pixels(p, 640, 320, 900, 400), 1000);
    // The measure agrees with the ink: five capitals at 72 pixels are over 3 units wide.
    const Vec2 m = render->measure_text("HELLO", 1);
    EXPECT_GT(m.x, 3);
    EXPECT_LT(m.x, 5);
    EXPECT_EQ(dark_pixels(p, 640 + static_cast<int>(m.x * 72) + 4, 0, 1280, 720), 0);
}

TEST_F(FrameTest, LettersTheMainFontLacksComeFromTheFallbackFace) {
    // The reward prompt's Japanese, Korean and Russian texts all draw ink, each letter its own.
    world_camera(5);
    GameObject& o = engine->create_object("label");
    TextMesh& t = o.add_component<TextMesh>();
    t.character_size = 1;
    t.tint = kBlack;
    for (const char* text : {"報酬！", "보상!", "Награды!"}) {
        SCOPED_TRACE(text);
        t.text = text;
        EXPECT_GT(dark_pixels(frame(), 0, 0, 1280, 720), 1000);
        // Each holds two full-width letters or more, one unit each: none was skipped.
        EXPECT_GT(render->measure_text(text, 1).x, 2);
    }
}

TEST_F(FrameTest, TurningAboutYNarrowsByTheCosineAndAboutZTurns) {
    world_camera(5);
    SpriteRenderer& s = sprite("white", {0, 0, 0}, {4, 1}, kRed);  // 288 x 72 pixels
    const auto red_span = [](const Picture& p, bool across) {
        int n = 0;
        for (int i = 0; i < (across ? 1280 : 720); ++i)
            n += near_color(across ? p.at(i, 360) : p.at(640, i), kRed, 0.1f) ? 1 : 0;
        return n;
    };
    EXPECT_NEAR(red_span(frame(), true), 288, 2);
    s.transform().set_local_euler_angles({0, 60, 0});  // a card half turned away
    EXPECT_NEAR(red_span(frame(), true), 144, 2);
    s.transform().set_local_euler_angles({0, 0, 90});
    Picture p = frame();
    EXPECT_NEAR(red_span(p, true), 72, 2);
    EXPECT_NEAR(red_span(p, false), 288, 2);
}

TEST_F(FrameTest, AThousandGrainsAreDrawnStraightIntoTheOffScreenPicture) {
    world_camera(19.6875f);
    for (int i = 0; i < 1000; ++i) {
        SpriteRenderer& g =
            sprite("circle", {static_cast<float>(i % 50) - 25, static_cast<float>(i / 50) - 10, 0},
                   {0.5f, 0.5f}, kRed);
        g.transform().set_euler_angles({0, 0, static_cast<float>(i) * 7});
    }
    const Picture p = frame();
    const FrameStats& stats = render->last_frame();
    EXPECT_EQ(stats.sprites, 1000);
    // Turned or not, from their kept tinted copies: SDL gets nothing to draw.
    EXPECT_EQ(stats.geometry_calls, 0);
    const float ppu = 720 / (2 * 19.6875f);
    for (const Vec2 at : {Vec2{-25, -10}, Vec2{0, 0}, Vec2{24, 9}}) {
        EXPECT_TRUE(near_color(
            p.at(static_cast<int>(640 + at.x * ppu), static_cast<int>(360 - at.y * ppu)), kRed));
        EXPECT_TRUE(near_color(
            p.at(static_cast<int>(640 + (at.x + 0.5f) * ppu), static_cast<int>(360 - at.y * ppu)),
            kBackground));
    }
    // A picture of another size and a line in front of them add none either.
    sprite("star", {0, 0, -1}, {2, 2});
    GameObject& front = engine->create_object("line");
    front.transform().set_position({0, 0, -2});
    LineRenderer& line = front.add_component<LineRenderer>();
    line.positions = {{-5, 5, 0}, {5, 6, 0}};
    engine->frame(1.0f / 60);
    EXPECT_EQ(render->last_frame().geometry_calls, 0);
    EXPECT_GT(render->last_frame().line_triangles, 0);
}

TEST_F(FrameTest, AScenesHiddenPicturesAreMadeBeforeItsFirstFrameAndCostNoFrameWhenShown) {
    world_camera(5);
    sprite("star", {-3, 0, 0}, {2, 2});
    SpriteRenderer& hidden = sprite("coin", {2, 0, 0}, {2, 2});
    hidden.game_object().set_active(false);
    // A star that pops in: its clip player scales it through every size on the way.
    SpriteRenderer& popping = sprite("star", {0, 3, 0}, {1, 1});
    popping.game_object().set_active(false);
    popping.game_object().add_component<Animation>().play_automatically = false;
    render->scene_loaded(*engine);
    engine->frame(1.0f / 60);
    EXPECT_EQ(render->last_frame().pictures_made, 0);
    hidden.game_object().set_active(true);
    popping.game_object().set_active(true);
    for (float scale = 0.2f; scale < 1.6f; scale += 0.07f) {
        popping.transform().set_local_scale({scale, scale, 1});
        const Picture p = frame();
        EXPECT_EQ(render->last_frame().sprites, 3);
        EXPECT_EQ(render->last_frame().pictures_made, 0) << "at scale " << scale;
        // The coin's gold between its rim and its inner ring.
        EXPECT_GT(p.at(724, 360).r, 0.8f);
        EXPECT_LT(p.at(724, 360).b, 0.6f);
    }
    // A sprite that shows without a scene load before it is made in the frame that shows it.
    sprite("circle", {-2, -3, 0}, {0.5f, 0.5f});
    engine->frame(1.0f / 60);
    EXPECT_GT(render->last_frame().pictures_made, 0);
}

TEST_F(FrameTest, SavedPngReadsBackWithTheSamePixels) {
    world_camera(5);
    sprite("circle", {0, 0, 0}, {3, 3}, kRed);
    sprite("star", {3, 1, 0}, {2, 2});
    const Picture p = frame();
    const testing::TempFolder folder("render");
    const std::filesystem::path file = folder / "saved.png";
    ASSERT_TRUE(render->save_png(file));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(argb, nullptr);
    ASSERT_EQ(argb->w, p.width);
    ASSERT_EQ(argb->h, p.height);
    int differ = 0;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            differ += (row[x] | 0xff000000u) !=
                      (p.argb[static_cast<std::size_t>(y) * p.width + x] | 0xff000000u);
    }
    EXPECT_EQ(differ, 0);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
    // A folder that does not exist is a false result and a log line, not a crash.
    EXPECT_FALSE(render->save_png("/nonexistent-folder/x.png"));
    EXPECT_NE(log::last_line().find("/nonexistent-folder/x.png"), std::string::npos);
}

TEST_F(FrameTest, AnUnknownSpriteDrawsNothingAndIsLoggedOnce) {
    world_camera(5);
    sprite("no-such-sprite", {0, 0, 0}, {2, 2}, kRed);
    const Picture p = frame();
    EXPECT_TRUE(near_color(p.at(640, 360), kBackground));
    EXPECT_NE(log::last_line().find("no-such-sprite"), std::string::npos);
    log::write("marker");
    frame();
    EXPECT_EQ(log::last_line(), "marker");
}

TEST(RenderSystemCreate, ReportsABrokenCatalogueAndABadSize) {
    testing::use_dummy_video();
    const testing::TempFolder folder("cat");
    const std::filesystem::path& dir = folder.path();
    {
        std::FILE* f = std::fopen((dir / "sprites.json").c_str(), "w");
        std::fputs(R"({"sprites": {"cup": {"size": [1, 1], "layers": [{"shape": "blob"}]}}})", f);
        std::fclose(f);
    }
    EXPECT_EQ(RenderSystem::create({.window = false, .data_dir = dir}), nullptr);
    EXPECT_NE(log::last_line().find("sprite \"cup\""), std::string::npos) << log::last_line();
    EXPECT_NE(log::last_line().find("unknown shape \"blob\""), std::string::npos);

    EXPECT_EQ(RenderSystem::create({.window = false, .width = 0, .height = 720}), nullptr);
    EXPECT_NE(log::last_line().find("0 x 720"), std::string::npos) << log::last_line();
    // No catalogue at all is allowed: nothing to draw from, but a working target.
    auto bare = RenderSystem::create({.window = false});
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->has_window());
}

}  // namespace
}  // namespace brimwell
