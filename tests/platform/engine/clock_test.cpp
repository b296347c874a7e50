// The game clock and the fixed physics steps.
#include <gtest/gtest.h>

#include <memory>

#include "engine_test_support.h"

namespace brimwell {
namespace {

using testing::count_calls;
using testing::CountingSystem;
using testing::EngineTest;
using testing::kFrame;

class ClockTest : public EngineTest {};

TEST_F(ClockTest, GameTimeFrameTimeAndFrameCountFollowTheFrames) {
    EXPECT_EQ(engine.clock().frame_count, 0);
    EXPECT_EQ(engine.clock().time, 0);
    frames(3, 0.02f);
    // Three frames of 0.02 s.
    EXPECT_NEAR(engine.clock().time, 0.06, 1e-7);
    EXPECT_FLOAT_EQ(engine.clock().delta_time, 0.02f);
    EXPECT_NEAR(engine.clock().unscaled_time, 0.06, 1e-7);
    EXPECT_FLOAT_EQ(engine.clock().unscaled_delta_time, 0.02f);
    EXPECT_EQ(engine.clock().frame_count, 3);

    // At half scale a 0.02 s frame adds 0.01 s of game time, giving 0.07, while unscaled time
    // gains the full 0.02 and reaches 0.08.
    engine.set_time_scale(0.5f);
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(engine.clock().time_scale, 0.5f);
    EXPECT_FLOAT_EQ(engine.clock().delta_time, 0.01f);
    EXPECT_NEAR(engine.clock().time, 0.07, 1e-7);
    EXPECT_NEAR(engine.clock().unscaled_time, 0.08, 1e-7);

    // A negative scale is held at zero, so game time cannot run backwards.
    engine.set_time_scale(-2);
    EXPECT_EQ(engine.clock().time_scale, 0);
}

TEST_F(ClockTest, TimeScaleZeroStopsGameTimeAndPhysicsWhileFramesGoOn) {
    auto& system = engine.add_system(std::make_unique<CountingSystem>());
    with_recorder("r");
    frames(10);
    EXPECT_EQ(system.physics_steps, 10);
    EXPECT_EQ(system.last_step, engine.clock().fixed_delta_time);
    EXPECT_FLOAT_EQ(engine.clock().fixed_delta_time, 1.0f / 60);

    engine.set_time_scale(0);
    const double time = engine.clock().time;
    const double unscaled = engine.clock().unscaled_time;
    testing::calls.clear();
    frames(30);
    // Still the ten steps from before the stop, while update, on_gui and render go on: 10 + 30
    // frames give 40 renders.
    EXPECT_EQ(system.physics_steps, 10);
    EXPECT_EQ(engine.clock().time, time);
    EXPECT_EQ(engine.clock().delta_time, 0);
    EXPECT_EQ(count_calls("r:update"), 30);
    EXPECT_EQ(count_calls("r:on_gui"), 30);
    EXPECT_EQ(system.renders, 40);
    EXPECT_EQ(engine.clock().frame_count, 40);
    // Thirty frames of 1/60 s are half a second.
    EXPECT_NEAR(engine.clock().unscaled_time, unscaled + 0.5, 1e-6);

    engine.set_time_scale(1);
    frames(1);
    // One step, not 31: the stopped frames left no backlog to catch up on.
    EXPECT_EQ(system.physics_steps, 11);
}

TEST(PhysicsSteps, FixedStepsOfScaledGameTimeFromAnAccumulator) {
    struct Case {
        float frame_time;
        float time_scale;
        int frames;
        int steps;
    };
    // Short of the cap, steps are frames × frame time × scale × 60. Four frames of 0.025 s hold
    // 1.5 steps each, and the halves carried over make 6. A one-second frame would need 60 steps
    // but gets five, so three give 15.
    const Case cases[] = {
        {kFrame, 1, 60, 60}, {1.0f / 30, 1, 10, 20}, {1.0f / 120, 1, 10, 5}, {kFrame, 0.5f, 10, 5},
        {kFrame, 2, 10, 20}, {kFrame, 0, 10, 0},     {0.025f, 1, 4, 6},      {0.05f, 1, 3, 9},
        {1, 1, 3, 15},  // a stall: at most five steps a frame, the backlog dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frame_time << " s at scale " << c.time_scale);
        // A new engine for each case starts with an empty accumulator, so no part of a step leaks
        // into the next count.
        Engine e{EngineConfig{testing::fixtures("engine"), &testing::registry()}};
        auto& system = e.add_system(std::make_unique<CountingSystem>());
        e.set_time_scale(c.time_scale);
        for (int i = 0; i < c.frames; ++i)
            e.frame(c.frame_time);
        EXPECT_EQ(system.physics_steps, c.steps);
    }
}

}  // namespace
}  // namespace brimwell
