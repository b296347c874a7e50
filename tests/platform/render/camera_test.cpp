// Cameras: the letterbox of the window, the mapping between world points and pixels through
// viewports, and which camera is the main one.
#include <gtest/gtest.h>

#include "render_test_support.h"

namespace brimwell {
namespace {

using testing::RenderTest;

TEST(Letterbox, KeepsSixteenByNineCentredWithBarsOnTheLongSide) {
    struct Case {
        Vec2 screen;
        ViewRect want;
    };
    const Case cases[] = {
        {{1280, 720}, {0, 0, 1280, 720}},            // exactly 16:9: no bars
        {{1000, 1000}, {0, 218.75f, 1000, 562.5f}},  // square: bars above and below
        {{2000, 720}, {360, 0, 1280, 720}},          // wide: bars left and right
        {{720, 1280}, {0, 437.5f, 720, 405}},        // portrait
        {{1281, 720}, {0.5f, 0, 1280, 720}},         // one pixel too wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.screen.x) + "x" +
                     ::testing::PrintToString(c.screen.y));
        const ViewRect r = letterbox(c.screen);
        EXPECT_FLOAT_EQ(r.x, c.want.x);
        EXPECT_FLOAT_EQ(r.y, c.want.y);
        EXPECT_FLOAT_EQ(r.width, c.want.width);
        EXPECT_FLOAT_EQ(r.height, c.want.height);
    }
}

class CameraTest : public RenderTest {};

TEST_F(CameraTest, MapsWorldPointsToPixelsWithYUpAndTheOrthographicSizeAsHalfHeight) {
    Camera& cam = world_camera(5, {2, 1, -10});
    // 720 pixels show 10 units: 72 pixels a unit; the camera's position is the centre.
    const Vec2 centre = cam.world_to_screen({2, 1, 0});
    EXPECT_FLOAT_EQ(centre.x, 640);
    EXPECT_FLOAT_EQ(centre.y, 360);
    const Vec2 up_right = cam.world_to_screen({3, 2, 5});
    EXPECT_FLOAT_EQ(up_right.x, 712);
    EXPECT_FLOAT_EQ(up_right.y, 288);
    EXPECT_FLOAT_EQ(cam.aspect(), 16.0f / 9.0f);
    const Vec3 corner = cam.screen_to_world({0, 0});
    EXPECT_NEAR(corner.x, 2 - 5 * 16.0f / 9.0f, 1e-4);
    EXPECT_NEAR(corner.y, 6, 1e-4);
    EXPECT_FLOAT_EQ(corner.z, -10);
}

TEST_F(CameraTest, ScreenAndWorldRoundTripThroughViewports) {
    struct Case {
        ViewRect viewport;
        float size;
        Vec3 at;
        float turn;  // degrees about z
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, 19.6875f, {0, 0, -10}, 0},
        {{0.5f, 0, 0.5f, 1}, 3.6f, {4, -2, -10}, 0},
        {{0.1f, 0.2f, 0.3f, 0.4f}, 7, {-3, 8, -1}, 0},
        {{0, 0.5f, 1, 0.5f}, 2, {1, 1, 0}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.viewport.x) + " " +
                     ::testing::PrintToString(c.size));
        Camera& cam = world_camera(c.size, c.at, "cam");
        cam.viewport = c.viewport;
        cam.transform().set_local_euler_angles({0, 0, c.turn});
        const ViewRect px = cam.pixel_rect();
        EXPECT_FLOAT_EQ(px.x, c.viewport.x * 1280);
        EXPECT_FLOAT_EQ(px.y, (1 - c.viewport.y - c.viewport.height) * 720);
        for (const Vec2 pixel : {Vec2{px.x, px.y}, Vec2{px.x + px.width * 0.3f, px.y + 17},
                                 Vec2{px.x + px.width, px.y + px.height}}) {
            const Vec3 w = cam.screen_to_world(pixel);
            const Vec2 back = cam.world_to_screen(w);
            EXPECT_NEAR(back.x, pixel.x, 1e-3);
            EXPECT_NEAR(back.y, pixel.y, 1e-3);
        }
        // The viewport's centre shows the camera's position.
        const Vec3 mid = cam.screen_to_world({px.x + px.width / 2, px.y + px.height / 2});
        EXPECT_NEAR(mid.x, c.at.x, 1e-4);
        EXPECT_NEAR(mid.y, c.at.y, 1e-4);
        // Half the viewport's height above the centre is orthographic_size units up.
        const Vec3 top = cam.screen_to_world({px.x + px.width / 2, px.y});
        EXPECT_NEAR((Vec2{top.x, top.y} - Vec2{c.at.x, c.at.y}).length(), c.size, 1e-3);
        cam.game_object().set_active(false);
    }
}

TEST_F(CameraTest, MainIsTheNamedOrTaggedCameraElseTheFirstActive) {
    EXPECT_EQ(Camera::main(*engine), nullptr);
    Camera& first = world_camera(5, {0, 0, -10}, "ui camera");
    EXPECT_EQ(Camera::main(*engine), &first);
    Camera& tagged = world_camera(5, {0, 0, -10}, "other");
    tagged.game_object().set_tag("MainCamera");
    EXPECT_EQ(Camera::main(*engine), &tagged);
    Camera& named = world_camera(5, {0, 0, -10}, "Main Camera");
    // The tagged one comes first in the scene, and either mark makes a main camera.
    EXPECT_EQ(Camera::main(*engine), &tagged);
    tagged.game_object().set_active(false);
    EXPECT_EQ(Camera::main(*engine), &named);
    named.set_enabled(false);
    EXPECT_EQ(Camera::main(*engine), &first);
}

TEST(CameraWithoutRenderSystem, UsesA1280By720Picture) {
    testing::use_dummy_video();
    Engine engine(EngineConfig{testing::kData, &testing::render_registry()});
    GameObject& o = engine.create_object("Main Camera");
    Camera& cam = o.add_component<Camera>();
    cam.orthographic_size = 360;
    const ViewRect r = cam.pixel_rect();
    EXPECT_FLOAT_EQ(r.width, 1280);
    EXPECT_FLOAT_EQ(r.height, 720);
    EXPECT_FLOAT_EQ(cam.world_to_screen({100, 0, 0}).x, 740);
}

}  // namespace
}  // namespace brimwell
