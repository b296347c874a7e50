// The control piece's touch and the moving line it sets off.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "mechanisms/control_line.h"
#include "mechanisms/move_line.h"
#include "pieces_test_support.h"
#include "platform/render/animation.h"
#include "platform/render/renderers.h"
#include "support/temp_folder.h"

namespace brimwell::testing {
namespace {

constexpr Vec3 kOnControl{20, 10, 0};  // the control piece's collider, in the fixture scene
// A point with no collider under it, for presses that must have no effect.
constexpr Vec3 kEmpty{-20, -10, 0};

class MovingLineTest : public PiecesTest {
  protected:
    void SetUp() override { ASSERT_TRUE(engine.load_scene_now("moving_line")) << log::last_line(); }

    // The pointer input takes screen pixels while the tests think in world positions, so each
    // point goes through the main camera.
    Vec2 pixel(Vec3 at) { return Camera::main(engine)->world_to_screen(at); }
    // Runs one frame so that the press is seen as going down. The pointer stays held until
    // release().
    void press(Vec3 at) {
        input.pointer_down(pixel(at));
        frames(1);
    }
    void release() {
        input.pointer_up(input.mouse_position());
        frames(1);
    }

    // These helpers look their object up on every call, so they stay valid after a test reloads
    // the scene. They dereference the result unchecked and need the object to exist under its
    // name.
    control_line& control() { return *engine.find("control")->get_component<control_line>(); }
    SpriteRenderer& line() { return *engine.find_any("line")->get_component<SpriteRenderer>(); }
    Animation& clip_player() { return *engine.find("green_control")->get_component<Animation>(); }
    float line_x() { return engine.find("green_control")->transform().position().x; }
};

TEST_F(MovingLineTest, AClickOnAColliderSetsTheSwitchAndLogsIt) {
    const testing::TempFolder folder("moving-line");
    const auto file = folder / "log.txt";
    // The log is opened before the first frame, and lines[0] must be the switch, so this also
    // requires the first frame to log nothing.
    ASSERT_TRUE(log::open_file(file));
    frames(1);
    press(kOnControl);
    // Closing first makes sure that every line is written out before the file is read back.
    log::close_file();
    EXPECT_TRUE(control_line::move);
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    ASSERT_GE(lines.size(), 3u);
    // The switch, the touched object, then the line's own note as it starts moving.
    EXPECT_TRUE(lines[0].ends_with(" true")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(" control")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(" jkd")) << lines[2];
}

TEST_F(MovingLineTest, APressOverEmptySpaceChangesNothing) {
    frames(1);
    press(kEmpty);
    release();
    // Half a second gives a line that was wrongly set off time to show it.
    frames(30);
    EXPECT_FALSE(control_line::move);
    EXPECT_EQ(line().sprite, "line");
    EXPECT_FALSE(clip_player().is_playing());
    EXPECT_EQ(line_x(), 0);
}

TEST_F(MovingLineTest, OnAPhoneOnlyTheFirstTouchInItsFirstFrameCounts) {
    // Set before the first frame, so the control piece reads touches as on a phone from the start.
    control().platform = RunPlatform::Android;
    frames(1);
    press(kEmpty);
    // A second finger on the control piece while the first is held.
    input.finger(1, TouchPhase::Began, pixel(kOnControl));
    frames(3);
    EXPECT_FALSE(control_line::move);
    // Both fingers are lifted before the next press, so that it counts as a first touch that has
    // just begun.
    release();
    input.finger(1, TouchPhase::Ended, pixel(kOnControl));
    frames(1);
    // The first finger, on the control piece.
    press(kOnControl);
    EXPECT_TRUE(control_line::move);
}

TEST_F(MovingLineTest, OnTheDesktopOnlyTheButtonGoingDownCounts) {
    frames(1);
    press(kEmpty);
    // The held button dragged over the control piece does not count.
    input.pointer_move(pixel(kOnControl));
    frames(3);
    release();
    EXPECT_FALSE(control_line::move);
}

TEST_F(MovingLineTest, TheLineShowsItsSecondLookAndComesToRestAfterOneSecondOfItsClip) {
    frames(1);
    press(kOnControl);
    release();
    EXPECT_EQ(line().sprite, "line_moving");
    EXPECT_TRUE(clip_player().is_playing("curve_1"));
    // The frame run by release() counts too, so 31 frames have passed since the press: 2 * 31 /
    // 60, or about 1.03 units.
    frames(30);
    // The clip carries the line 2 units a second.
    EXPECT_NEAR(line_x(), 2 * 31.0f / 60, 0.05f);
    // That makes 91 frames, about 1.5 seconds, well past the one-second stop.
    frames(60);
    EXPECT_FALSE(clip_player().is_playing());
    const float rest = line_x();
    EXPECT_NEAR(rest, 2, 0.05f);
    // Three more seconds show that the line rests where it stopped and neither drifts nor restarts
    // while the switch stays on.
    frames(180);
    EXPECT_EQ(line_x(), rest);
    EXPECT_TRUE(control_line::move);
    EXPECT_EQ(line().sprite, "line_moving");
}

TEST_F(MovingLineTest, APausedGameHoldsTheLineAndItsStop) {
    frames(1);
    press(kOnControl);
    frames(10);
    const float x = line_x();
    engine.set_time_scale(0);
    // Two seconds of frames is longer than the one-second wait, so a stop timed in real time would
    // already have ended the clip.
    frames(120);
    EXPECT_EQ(line_x(), x);
    EXPECT_TRUE(clip_player().is_playing("curve_1"));
    auto* moving = engine.find("green_control/line")->get_component<move_line>();
    EXPECT_GT(moving->running_routines("AutoChanging"), 0);
    engine.set_time_scale(1);
    // Game time since the press is now about 70 frames, or 1.17 seconds, so the held stop must
    // have come.
    frames(60);
    EXPECT_FALSE(clip_player().is_playing());
}

TEST_F(MovingLineTest, ASceneWithoutTheControlObjectSaysSoAndStillShowsTheSecondLook) {
    // Renamed before the first frame, because the line looks for the object as it starts.
    engine.find("green_control")->set_name("elsewhere");
    frames(1);
    EXPECT_NE(log::last_line().find("\"green_control\""), std::string::npos) << log::last_line();
    // The switch is static and can be set without a press. The 90 frames then run past the
    // one-second stop as well, with no control object to act on.
    control_line::move = true;
    frames(90);
    EXPECT_EQ(log::last_line(), "jkd");
    EXPECT_EQ(line().sprite, "line_moving");
}

TEST_F(MovingLineTest, ALevelSceneStartsWithItsLineAtRest) {
    frames(1);
    press(kOnControl);
    release();
    ASSERT_TRUE(control_line::move);
    ASSERT_TRUE(engine.load_scene_now("moving_line"));
    // Checked before any frame runs. A static value outlives the old scene's objects, so the load
    // itself must clear it or the new line would start moving at once.
    EXPECT_FALSE(control_line::move);
    frames(60);
    EXPECT_EQ(line().sprite, "line");
    EXPECT_FALSE(clip_player().is_playing());
    EXPECT_EQ(line_x(), 0);
}

}  // namespace
}  // namespace brimwell::testing
