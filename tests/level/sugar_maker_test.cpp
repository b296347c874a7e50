// The second emitter: its opening, its rhythm and band, its caption, and its grains' life.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "level/sugar_maker.h"
#include "level_test_support.h"
#include "platform/render/renderers.h"
#include "progress/current_level.h"

namespace brimwell::testing {
namespace {

// A grain as it was when first seen. Position and parent are copied at that moment because the
// grain falls afterwards and is destroyed at the end of its life.
struct Made {
    double time;
    Vec3 at;
    GameObject* parent;
};

class SugarMakerTest : public LevelTest {
  protected:
    // The level is set before the scene loads. Level 2 keeps the tutorial out of the way; on level
    // 1 with its panel shown, pouring would wait for ok_btn.
    void SetUp() override {
        CurrentLevel::level_ = 2;
        ASSERT_TRUE(engine.load_scene_now("sugar_maker")) << log::last_line();
        maker = engine.find("maker")->get_component<SugarMaker>();
    }

    // Runs a frame and notes the grains made in it, where they were made.
    void frame() {
        frames(1);
        for (Sugar* s : engine.all_components<Sugar>()) {
            // insert reports true only for a pointer not yet in the set, so a grain that lives
            // through many frames is recorded once.
            if (seen.insert(s).second) {
                made.push_back(
                    {engine.clock().time, s->transform().position(), s->game_object().parent()});
            }
        }
    }
    void run(double seconds) {
        // The small slack absorbs rounding in the summed frame times, which could otherwise cost
        // one extra frame.
        const double until = engine.clock().time + seconds - 1e-6;
        while (engine.clock().time < until)
            frame();
    }
    // Runs until pouring begins; the game time it began at.
    double until_pouring() {
        for (int i = 0; i < 600; ++i) {
            frame();
            // The sign of pouring is the running "make" routine, not a grain. The first grain
            // comes one make time later.
            if (maker->running_routines("make") > 0) return engine.clock().time;
        }
        ADD_FAILURE() << "pouring never began";
        return 0;
    }

    SugarMaker* maker = nullptr;
    std::set<Sugar*> seen;
    std::vector<Made> made;
};

TEST_F(SugarMakerTest, PoursAGrainEveryMakeTimeAfterTheOpeningWhateverTheSessionSays) {
    // A level that is won or lost, or has not let drawing or pouring start.
    cup_manager::stop_sugar = false;
    cup_manager::stop_line = false;
    cup_manager::cupCount = 0;
    const double start = engine.clock().time;
    const double pouring = until_pouring();
    // One frame to start the pipe, then the 2-second wait.
    EXPECT_NEAR(pouring - start, 1.0 / 60 + 2 + 1.0 / 60, 1e-4);
    EXPECT_TRUE(made.empty());
    run(5);
    ASSERT_GE(made.size(), 50u);
    // A wait ends on the first frame at or after its time. At 60 frames a second, 0.08 seconds
    // falls between four frames (0.067) and five (0.083), so the gap may exceed 0.08 by less than
    // one frame.
    EXPECT_GE(made[0].time - pouring, 0.08 - 1e-6);
    EXPECT_LT(made[0].time - pouring, 0.08 + kFrame);
    for (std::size_t i = 1; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(made[i].time - made[i - 1].time, 0.08 - 1e-6);
        EXPECT_LT(made[i].time - made[i - 1].time, 0.08 + kFrame);
    }
}

TEST_F(SugarMakerTest, GrainsStartInTheBandAtTheEmittersHeightAsItsChildren) {
    run(10);
    // About 8 of the 10 seconds remain after the opening. One grain every five frames gives
    // roughly 95, so 80 leaves room and is still enough to judge the spread.
    ASSERT_GE(made.size(), 80u);
    float lo = 100, hi = -100;
    for (const Made& m : made) {
        EXPECT_GE(m.at.x, -6);
        EXPECT_LE(m.at.x, 4);
        EXPECT_EQ(m.at.y, 15);
        EXPECT_EQ(m.at.z, 0);
        EXPECT_EQ(m.parent, &maker->game_object());
        lo = std::min(lo, m.at.x);
        hi = std::max(hi, m.at.x);
    }
    // Spread over the band, not bunched at one end.
    EXPECT_LT(lo, -4);
    EXPECT_GT(hi, 2);
}

// With both markers at 2.5 the band has no width, and each grain must start at exactly that x.
TEST_F(SugarMakerTest, MarkersAtOneXMakeEveryGrainThere) {
    engine.find("left")->transform().set_position({2.5f, 15, 0});
    engine.find("right")->transform().set_position({2.5f, 15, 0});
    run(4);
    ASSERT_FALSE(made.empty());
    for (const Made& m : made)
        EXPECT_EQ(m.at.x, 2.5f);
}

TEST_F(SugarMakerTest, APausedGameMakesNoGrainsAndResumesWithoutABurst) {
    until_pouring();
    run(1);
    const std::size_t before = made.size();
    engine.set_time_scale(0);
    // Frames are counted here because run() waits for game time to advance, and at time scale 0 it
    // would loop forever.
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_EQ(made.size(), before);
    engine.set_time_scale(1);
    frame();
    // Two seconds of paused frames may leave at most the one grain that was already due, not a
    // backlog.
    EXPECT_LE(made.size(), before + 1);
    run(1);
    // A second holds 12 gaps of five frames; the thirteenth grain allows for the gap that was
    // under way at the pause.
    EXPECT_LE(made.size(), before + 13);
}

TEST_F(SugarMakerTest, TheCaptionShowsLevelAndTheNumberWithoutASpace) {
    frame();
    EXPECT_EQ(engine.find("caption")->get_component<TextMesh>()->text, "Level7");
}

TEST_F(SugarMakerTest, LevelNumberZeroWritesNoCaption) {
    // The text is replaced before the first frame, so a caption written during start-up would
    // overwrite it and show.
    engine.find("caption")->get_component<TextMesh>()->text = "as the scene has it";
    maker->m_level = 0;
    frame();
    EXPECT_EQ(engine.find("caption")->get_component<TextMesh>()->text, "as the scene has it");
}

TEST_F(SugarMakerTest, OnTheFirstLevelPouringWaitsForTheTutorial) {
    CurrentLevel::level_ = 1;
    ASSERT_TRUE(engine.load_scene_now("sugar_maker"));
    // The second load builds a new scene, so the pointer taken in SetUp must be fetched again.
    maker = engine.find("maker")->get_component<SugarMaker>();
    // Five seconds is well past the 2-second opening, so the lack of grains comes from the
    // tutorial and not from the normal wait.
    run(5);
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(engine.find_any("tutorial-Panel")->active_self());
    ASSERT_TRUE(engine.call_operation("SugarMaker", "ok_btn", nullptr));
    EXPECT_FALSE(engine.find_any("tutorial-Panel")->active_self());
    const double ok = engine.clock().time;
    run(3);
    ASSERT_FALSE(made.empty());
    EXPECT_NEAR(made[0].time - ok, 1.0 / 60 + 2 + 0.08, kFrame + 1e-4);
}

TEST_F(SugarMakerTest, OnTheFirstLevelASceneWithoutTheTutorialPoursAtOnce) {
    CurrentLevel::level_ = 1;
    ASSERT_TRUE(engine.load_scene_now("sugar_maker"));
    // The panel is hidden after loading but before any frame runs, so the maker finds it already
    // inactive when it starts.
    engine.find("tutorial-Panel")->set_active(false);
    maker = engine.find("maker")->get_component<SugarMaker>();
    run(3);
    EXPECT_FALSE(made.empty());
}

TEST_F(SugarMakerTest, OnOtherLevelsTheTutorialPanelIsLeftAsTheSceneHasIt) {
    // The fixture's panel is shown; on level 2 the emitter neither hides it nor waits for it.
    const double began = until_pouring();
    EXPECT_TRUE(engine.find_any("tutorial-Panel")->active_self());
    EXPECT_GT(began, 2);
    EXPECT_LT(began, 2.1);
}

TEST_F(SugarMakerTest, WithoutAGrainTemplateItSaysSoAndMakesNone) {
    maker->m_sugar = {};
    run(4);
    EXPECT_TRUE(made.empty());
    EXPECT_NE(log::last_line().find("m_sugar"), std::string::npos) << log::last_line();
}

TEST_F(SugarMakerTest, AGrainIsDestroyedItsDeadTimeAfterItStarts) {
    GameObject& g = grain("sugar", {30, 0});
    g.get_component<Sugar>()->m_dead = 0.5f;
    // The handle tests false once its object is destroyed, while the reference g must not be used
    // after that point.
    Handle<GameObject> h = g.handle();
    // The two runs end at 0.45 and 0.55 seconds, one on each side of the 0.5-second life.
    run(0.45);
    EXPECT_TRUE(h);
    run(0.1);
    EXPECT_FALSE(h);
}

}  // namespace
}  // namespace brimwell::testing
