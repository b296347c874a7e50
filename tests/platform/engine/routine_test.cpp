// Timed sequences: when runs resume, and how they are started and stopped.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_test_support.h"

namespace brimwell {
namespace {

using testing::calls;
using testing::count_calls;
using testing::EngineTest;
using testing::kFrame;
using testing::Recorder;

// Notes "NAME:before", waits, then notes "NAME:after@FRAME".
Routine wait_and_note(std::string name, float wait, const Engine* engine) {
    // The name is held by value because the run outlives the call that made it; a reference to the
    // caller's temporary string would dangle after the first wait.
    calls.push_back(name + ":before");
    co_await seconds(wait);
    // The frame count is read after the wait, so the note carries the frame that resumed the run,
    // not the one that started it.
    calls.push_back(name + ":after@" + std::to_string(engine->clock().frame_count));
}

// Writes through the caller's pointer only once the wait is over, so a value still at its initial
// -1 means the run has not resumed. The pointed-to variable must live as long as the run can
// resume.
Routine resume_at(float wait, std::int64_t* frame, const Engine* engine) {
    co_await seconds(wait);
    *frame = engine->clock().frame_count;
}

bool noted(const std::string& entry) {
    return count_calls(entry) > 0;
}

bool any_after(const std::string& name) {
    for (const auto& c : calls) {
        // Searching backwards from position 0 can match only at the start of the entry, so this is
        // a prefix test and the frame number after the @ does not matter.
        if (c.rfind(name + ":after", 0) == 0) return true;
    }
    return false;
}

// Each case starts one run from inside an update and counts the frames until it resumes. The
// expected count is the wait divided by the scaled frame time, rounded up, and at least 1: at half
// speed a frame is worth 1/120 s, so 0.2916 s (34.99 frames) gives 35 and 0.3001 s (36.01) gives
// 37.
TEST(RoutineTiming, AWaitResumesInTheFirstFrameWhoseGameTimeHasPassedIt) {
    struct Case {
        float frame_time;
        float time_scale;
        float wait;
        int frames;  // after the frame that started the run; 0: never
    };
    // Waits that are a whole number of frames are the delicate rows: rounding in the summed frame
    // times must not push them one frame later, while a slightly longer wait must take that extra
    // frame.
    const Case cases[] = {
        // A wait of 0 (or less) is the next frame, at any time scale.
        {kFrame, 1, 0, 1},
        {kFrame, 1, -1, 1},
        {kFrame, 0, 0, 1},
        {kFrame, 0, -1, 1},
        // A wait shorter than a frame still waits a frame.
        {kFrame, 1, 0.0001f, 1},
        {kFrame, 1, kFrame, 1},
        {kFrame, 1, 0.0167f, 2},
        // 0.3 s at 60 frames per second: the 18th frame, not the 17th nor the 19th.
        {kFrame, 1, 0.2833f, 17},
        {kFrame, 1, 0.2834f, 18},
        {kFrame, 1, 0.3f, 18},
        {kFrame, 1, 0.3001f, 19},
        // Waits are in scaled game time.
        {kFrame, 0.5f, 0.2916f, 35},
        {kFrame, 0.5f, 0.3f, 36},
        {kFrame, 0.5f, 0.3001f, 37},
        {kFrame, 2, 0.2666f, 8},
        {kFrame, 2, 0.3f, 9},
        {kFrame, 2, 0.3001f, 10},
        {kFrame, 0, 0.3f, 0},
        {kFrame, 0, 0.0001f, 0},
        // Frame times whose sums are not exact in binary.
        {0.1f, 1, 0.2999f, 3},
        {0.1f, 1, 0.3f, 3},
        {0.1f, 1, 0.3001f, 4},
        {1.0f / 30, 1, 1, 30},
        {0.25f, 1, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frame " << c.frame_time << " s, scale "
                                          << c.time_scale << ", wait " << c.wait << " s");
        // The notes are shared by all engines, so they are emptied for each case.
        testing::calls.clear();
        // A new engine for each case brings the frame count back to its start, which the check on
        // started relies on.
        Engine e{EngineConfig{testing::fixtures("engine"), &testing::registry()}};
        e.set_time_scale(c.time_scale);
        auto& r = e.create_object("o").add_component<Recorder>("o");
        std::int64_t started = -1, resumed = -1;
        // Started from an update some frames in, as scripts do.
        e.frame(c.frame_time);
        e.frame(c.frame_time);
        // The hook removes itself first; otherwise each later update would start another run and
        // overwrite started.
        r.then["update"] = [&](Recorder& self) {
            self.then.erase("update");
            started = e.clock().frame_count;
            self.start_routine("wait", resume_at(c.wait, &resumed, &e));
        };
        // The first pass is the frame that starts the run. The limit of 200 lies far above the
        // longest expected wait of 37 frames and ends the cases that never resume.
        for (int i = 0; i < 200 && resumed < 0; ++i)
            e.frame(c.frame_time);
        // Two frames ran before the hook was set, so the hook must fire in the third.
        ASSERT_EQ(started, 3);
        if (c.frames == 0) {
            EXPECT_EQ(resumed, -1);
            // The run is still waiting: stopped game time holds it back but does not end it.
            EXPECT_EQ(r.running_routines("wait"), 1);
        } else {
            EXPECT_EQ(resumed - started, c.frames);
            EXPECT_EQ(r.running_routines("wait"), 0);
        }
    }
}

class RoutineTest : public EngineTest {
  protected:
    // The base comes first because the recorder needs its engine. One frame is run and its notes
    // are dropped, so each test begins at frame 1 and a run started there with an n-frame wait
    // resumes at frame 1 + n.
    void SetUp() override {
        EngineTest::SetUp();
        r = &with_recorder("r");
        engine.frame(kFrame);
        calls.clear();
    }
    Recorder* r = nullptr;
};

TEST_F(RoutineTest, AWaitStandsStillAtTimeScaleZeroAndGoesOnWithTime) {
    engine.set_time_scale(0);
    r->start_routine("w", wait_and_note("w", 0.3f, &engine));
    // Frames are still counted at time scale 0, only game time stands still; these 300 show up in
    // the frame number below.
    frames(300);
    EXPECT_FALSE(any_after("w"));
    engine.set_time_scale(1);
    // 17 frames make about 0.283 s, just short of the wait.
    frames(17);
    EXPECT_FALSE(any_after("w"));
    frames(1);
    // 1 frame from SetUp, 300 at scale 0, then 18 at scale 1 for 0.3 s: 319.
    EXPECT_TRUE(noted("w:after@319"));
}

TEST_F(RoutineTest, AStartRunsAtOnceUpToTheFirstWaitAndStartingAgainAddsARun) {
    r->start_routine("gameEnd", wait_and_note("one", 0.1f, &engine));
    EXPECT_EQ(calls, (std::vector<std::string>{"one:before"}));
    EXPECT_EQ(r->running_routines("gameEnd"), 1);
    // The second start neither replaces nor restarts the first run; both count under the same
    // name.
    r->start_routine("gameEnd", wait_and_note("two", 0.1f, &engine));
    EXPECT_EQ(r->running_routines("gameEnd"), 2);

    frames(5);
    EXPECT_FALSE(any_after("one"));
    frames(1);
    // 0.1 s is 6 frames, counted from frame 1.
    EXPECT_TRUE(noted("one:after@7"));
    EXPECT_TRUE(noted("two:after@7"));
    EXPECT_EQ(r->running_routines("gameEnd"), 0);
}

TEST_F(RoutineTest, StopByNameEndsEveryRunOfThatNameOnThatScriptOnly) {
    Recorder& other = with_recorder("other");
    r->start_routine("a", wait_and_note("r.a1", 0.1f, &engine));
    r->start_routine("a", wait_and_note("r.a2", 0.1f, &engine));
    r->start_routine("b", wait_and_note("r.b", 0.1f, &engine));
    other.start_routine("a", wait_and_note("other.a", 0.1f, &engine));

    r->stop_routines("a");
    // The count drops at the stop itself, with no frame in between.
    EXPECT_EQ(r->running_routines("a"), 0);
    EXPECT_EQ(r->running_routines("b"), 1);
    EXPECT_EQ(other.running_routines("a"), 1);
    // Stopping again, or a name that never ran, changes nothing.
    r->stop_routines("a");
    r->stop_routines("never");
    // This script has no run named b, and the one on r must not be touched.
    other.stop_routines("b");
    EXPECT_EQ(r->running_routines("b"), 1);
    EXPECT_EQ(other.running_routines("a"), 1);

    // Longer than the 6 frames of the waits, so a run that was not really stopped would have left
    // its note.
    frames(10);
    EXPECT_FALSE(any_after("r.a1"));
    EXPECT_FALSE(any_after("r.a2"));
    EXPECT_TRUE(any_after("r.b"));
    EXPECT_TRUE(any_after("other.a"));
    r->stop_routines("b");  // after it ended
}

// With at_once the stop happens inside start_routine, before the run has reached any wait;
// otherwise it happens while a frame resumes it.
Routine stop_own_name(Component* owner, bool at_once) {
    if (!at_once) co_await next_frame();
    // The run stops itself while its own code is executing, so its state has to stay alive until
    // the next wait; the note below shows that the code goes on.
    owner->stop_routines("self");
    calls.push_back("self:stopped");
    co_await next_frame();
    calls.push_back("self:after");
}

Routine restart_own_name(Component* owner, const Engine* engine) {
    co_await next_frame();
    // The stop has to come before the start, as the other order would end the new run as well.
    owner->stop_routines("again");
    owner->start_routine("again", wait_and_note("again", 0, engine));
    co_await next_frame();
    calls.push_back("first:after");
}

Routine destroy_own_object(Engine* engine, GameObject* object) {
    co_await next_frame();
    // The run belongs to the object it destroys here, and must still reach its next wait without
    // touching freed state.
    engine->destroy(*object);
    co_await next_frame();
    calls.push_back("destroyed:after");
}

Routine deactivate_own_object(GameObject* object) {
    co_await next_frame();
    object->set_active(false);
    co_await next_frame();
    calls.push_back("deactivated:after");
}

TEST_F(RoutineTest, ARunMayStopItsNameOrEndItsObjectWhileItRuns) {
    r->start_routine("self", stop_own_name(r, true));
    // The run was stopped before start_routine returned, so nothing is left waiting.
    EXPECT_EQ(r->running_routines("self"), 0);
    r->start_routine("self", stop_own_name(r, false));
    EXPECT_EQ(r->running_routines("self"), 1);
    frames(1);
    EXPECT_EQ(r->running_routines("self"), 0);
    EXPECT_EQ(count_calls("self:stopped"), 2);  // it goes on to its next wait, and ends there

    // Stopping its own name and starting it again leaves the new run only.
    r->start_routine("again", restart_own_name(r, &engine));
    frames(1);
    EXPECT_EQ(r->running_routines("again"), 1);
    EXPECT_TRUE(noted("again:before"));

    Recorder& doomed = with_recorder("doomed");
    doomed.start_routine("d", destroy_own_object(&engine, &doomed.game_object()));
    Recorder& sleeper = with_recorder("sleeper");
    sleeper.start_routine("s", deactivate_own_object(&sleeper.game_object()));
    frames(1);
    EXPECT_EQ(engine.find_any("doomed"), nullptr);
    EXPECT_FALSE(sleeper.game_object().active_self());
    EXPECT_EQ(sleeper.running_routines("s"), 0);

    frames(3);
    // The new run started in frame 3, and a wait of 0 ends in the next frame.
    EXPECT_TRUE(noted("again:after@4"));
    for (const char* e : {"self:after", "first:after", "destroyed:after", "deactivated:after"}) {
        EXPECT_FALSE(noted(e)) << e;
    }
}

Routine stop_b_and_start_c(Component* owner, const Engine* engine) {
    co_await next_frame();
    owner->stop_routines("b");
    owner->start_routine("c", wait_and_note("c", 0, engine));
}

TEST_F(RoutineTest, StartsAndStopsMadeDuringAResumeApplyAtOnce) {
    // a and b are due in the same frame; a goes first and stops b before b's turn.
    r->start_routine("a", stop_b_and_start_c(r, &engine));
    r->start_routine("b", wait_and_note("b", 0, &engine));
    frames(1);
    EXPECT_FALSE(any_after("b"));
    EXPECT_TRUE(noted("c:before"));
    // Frame 2 starts c, so its wait of 0 ends in frame 3.
    EXPECT_FALSE(any_after("c"));  // not resumed again in the pass that started it
    frames(1);
    EXPECT_TRUE(noted("c:after@3"));
}

TEST_F(RoutineTest, RunsEndWhenTheirObjectIsDeactivatedOrDestroyed) {
    GameObject& parent = engine.create_object("parent");
    Recorder& child = with_recorder("child", &parent);
    Recorder& doomed = with_recorder("doomed");
    child.start_routine("w", wait_and_note("child", 0.5f, &engine));
    doomed.start_routine("w", wait_and_note("doomed", 0.5f, &engine));

    parent.set_active(false);
    // Deactivating the parent is enough: the child's runs end although the child itself was not
    // switched off.
    EXPECT_EQ(child.running_routines("w"), 0);
    parent.set_active(true);
    // Activation does not bring ended runs back.
    EXPECT_EQ(child.running_routines("w"), 0);

    engine.destroy(doomed.game_object());
    EXPECT_EQ(doomed.running_routines("w"), 0);

    frames(60);
    EXPECT_FALSE(any_after("child"));
    EXPECT_FALSE(any_after("doomed"));

    // An inactive script cannot start one.
    parent.set_active(false);
    // A known last line, so that an error found there must come from the start below.
    log::write("before");
    child.start_routine("w", wait_and_note("late", 0, &engine));
    EXPECT_EQ(child.running_routines("w"), 0);
    EXPECT_EQ(log::last_line().rfind("Error", 0), 0u) << log::last_line();
}

Routine throw_after_a_frame() {
    co_await next_frame();
    throw std::runtime_error("the run broke");
}

Routine throw_at_once() {
    throw std::runtime_error("the run broke at once");
    // Never reached, but it makes this function a coroutine. Without it the exception would leave
    // the plain call while the argument is evaluated, before start_routine is entered.
    co_return;
}

TEST_F(RoutineTest, AnExceptionInARunLogsAndEndsThatRunOnly) {
    r->start_routine("bad", throw_after_a_frame());
    r->start_routine("good", wait_and_note("good", 0.05f, &engine));
    log::write("before");
    frames(1);
    EXPECT_EQ(log::last_line().rfind("Error", 0), 0u) << log::last_line();
    EXPECT_NE(log::last_line().find("the run broke"), std::string::npos);
    EXPECT_EQ(r->running_routines("bad"), 0);
    EXPECT_EQ(r->running_routines("good"), 1);
    EXPECT_TRUE(noted("r:on_gui"));  // the frame went on

    log::write("before");
    // The exception is raised during the start itself and must be logged there, not passed on to
    // the caller.
    r->start_routine("bad", throw_at_once());
    EXPECT_EQ(log::last_line().rfind("Error", 0), 0u) << log::last_line();
    EXPECT_EQ(r->running_routines("bad"), 0);

    frames(2);
    // 0.05 s is 3 frames, one before the checks above and two after, so the good run ends in frame
    // 4.
    EXPECT_TRUE(noted("good:after@4"));
}

}  // namespace
}  // namespace brimwell
