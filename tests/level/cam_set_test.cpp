// The camera fit: the orthographic size for a width or a height in world units, the
// letterbox to the target aspect, and the level's fitting of its cameras at set-up.
#include <gtest/gtest.h>

#include "level/cam_set.h"
#include "level/cup_manager.h"
#include "level_test_support.h"

namespace brimwell::testing {
namespace {

class CamSetTest : public LevelTest {
  protected:
    Camera& camera(const std::string& name) {
        GameObject& o = engine.create_object(name);
        return o.add_component<Camera>();
    }
};

TEST_F(CamSetTest, ANewFitIsPortraitOneUnitHighAndLeavesTheViewport) {
    Camera& cam = camera("cam");
    cam.viewport = {0.1f, 0.2f, 0.5f, 0.5f};
    camSet& fit = cam.game_object().add_component<camSet>();
    EXPECT_EQ(fit.UnitsSize, 1);
    EXPECT_EQ(fit.constraint, camSet::Constraint::Portrait);
    EXPECT_FLOAT_EQ(fit.targetaspect, 16.0f / 9.0f);
    EXPECT_FALSE(fit.is_set);
    EXPECT_EQ(fit.camera.get(), &cam);
    // Fitted at once, when it is added.
    EXPECT_FLOAT_EQ(cam.orthographic_size, 0.5f);
    EXPECT_FLOAT_EQ(cam.viewport.x, 0.1f);
    EXPECT_FLOAT_EQ(cam.viewport.width, 0.5f);
}

TEST_F(CamSetTest, LandscapeShowsTheUnitsAcrossAndPortraitTheUnitsHigh) {
    struct Case {
        camSet::Constraint constraint;
        float units, viewport_width;  // the picture is 16:9; half its width makes 8:9
        float size, width, height;
    };
    const Case cases[] = {
        {camSet::Constraint::Landscape, 70, 1, 19.6875f, 70, 39.375f},
        {camSet::Constraint::Landscape, 70, 0.5f, 39.375f, 70, 78.75f},
        {camSet::Constraint::Portrait, 3.6f, 1, 1.8f, 6.4f, 3.6f},
        {camSet::Constraint::Portrait, 3.6f, 0.5f, 1.8f, 3.2f, 3.6f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message()
                     << k.units << " units, viewport width " << k.viewport_width);
        Camera& cam = camera("cam");
        cam.viewport = {0, 0, k.viewport_width, 1};
        camSet& fit = cam.game_object().add_component<camSet>();
        fit.constraint = k.constraint;
        fit.UnitsSize = k.units;
        fit.fit();
        EXPECT_NEAR(cam.orthographic_size, k.size, 1e-4f);
        EXPECT_NEAR(fit.width, k.width, 1e-3f);
        EXPECT_NEAR(fit.height, k.height, 1e-3f);
        cam.game_object().set_active(false);
    }
}

TEST_F(CamSetTest, WithIsSetTheViewportIsLetterboxedToTheTargetAspect) {
    // The picture is 16:9. A wider target gets bars above and below, a narrower one bars left
    // and right, the same one none.
    struct Case {
        float target;
        ViewRect want;
    };
    const Case cases[] = {
        {2.0f, {0, (1 - 8.0f / 9) / 2, 1, 8.0f / 9}},
        {4.0f / 3, {0.125f, 0, 0.75f, 1}},
        {16.0f / 9, {0, 0, 1, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.target);
        Camera& cam = camera("cam");
        camSet& fit = cam.game_object().add_component<camSet>();
        fit.targetaspect = k.target;
        fit.is_set = true;
        fit.fit();
        EXPECT_NEAR(cam.viewport.x, k.want.x, 1e-5f);
        EXPECT_NEAR(cam.viewport.y, k.want.y, 1e-5f);
        EXPECT_NEAR(cam.viewport.width, k.want.width, 1e-5f);
        EXPECT_NEAR(cam.viewport.height, k.want.height, 1e-5f);
        cam.game_object().set_active(false);
    }
}

TEST_F(CamSetTest, TheLevelFitsItsCamerasUpToTheFirstInactiveOne) {
    Camera& main = camera("Main Camera");
    Camera& ui = camera("UI Camera");
    camSet& own = ui.game_object().add_component<camSet>();
    Camera& off = camera("off");
    off.game_object().set_active(false);
    Camera& after = camera("after");
    GameObject& session = engine.create_object("level");
    cup_manager& c = session.add_component<cup_manager>();
    c.setUI();
    ASSERT_EQ(c.cam.size(), 2u);
    EXPECT_EQ(c.cam[0], &main);
    EXPECT_EQ(c.cam[1], &ui);
    camSet* fit = main.game_object().get_component<camSet>();
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->UnitsSize, 70);
    EXPECT_EQ(fit->constraint, camSet::Constraint::Landscape);
    EXPECT_TRUE(fit->is_set);
    EXPECT_NEAR(main.orthographic_size, 19.6875f, 1e-4f);
    // A camera that has its fit keeps it, set as any other.
    EXPECT_EQ(ui.game_object().get_component<camSet>(), &own);
    EXPECT_FLOAT_EQ(own.UnitsSize, 3.6f);
    EXPECT_EQ(own.constraint, camSet::Constraint::Landscape);
    EXPECT_TRUE(own.is_set);
    EXPECT_NEAR(ui.orthographic_size, 1.0125f, 1e-5f);
    EXPECT_EQ(off.game_object().get_component<camSet>(), nullptr);
    EXPECT_EQ(after.game_object().get_component<camSet>(), nullptr);
    session.set_active(false);  // its set-up is not this test's
}

}  // namespace
}  // namespace brimwell::testing
