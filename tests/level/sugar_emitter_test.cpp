// The sugar emitter's pouring: where and how each grain starts, the rhythm, and the session
// flags it obeys and counts against.
#include <gtest/gtest.h>

#include <cfloat>
#include <set>
#include <vector>

#include "level/sugar_emitter.h"
#include "level_test_support.h"
#include "progress/current_level.h"

namespace brimwell::testing {
namespace {

class SugarEmitterTest : public LevelTest {
  protected:
    void SetUp() override {
        world.set_gravity({0, 0});
        CurrentLevel::level_ = 2;
        cup_manager::stop_sugar = true;
        cup_manager::sugar_s = true;
        ASSERT_TRUE(engine.load_scene_now("sugar_emitter")) << log::last_line();
        emitter = engine.find("emitter")->get_component<edit_particle_generator>();
    }
    // Runs a frame; the grains that are new in it.
    std::vector<edit_dynamic_particle*> frame() {
        frames(1);
        std::vector<edit_dynamic_particle*> fresh;
        for (edit_dynamic_particle* g : engine.all_components<edit_dynamic_particle>()) {
            if (seen.insert(g).second) fresh.push_back(g);
        }
        return fresh;
    }
    // Runs until the first grain; the frame's game time.
    double until_first() {
        for (int i = 0; i < 300; ++i) {
            if (!frame().empty()) return engine.clock().time;
        }
        ADD_FAILURE() << "no grain came";
        return 0;
    }

    edit_particle_generator* emitter = nullptr;
    std::set<edit_dynamic_particle*> seen;
};

TEST_F(SugarEmitterTest, StartsUnarmedWithTheLowestLastTime) {
    EXPECT_FALSE(emitter->wait_);
    EXPECT_FLOAT_EQ(emitter->SPAWN_INTERVAL, 0.1f);
    EXPECT_EQ(emitter->lastSpawnTime, -FLT_MAX);
    edit_particle_generator fresh;
    EXPECT_EQ(fresh.PARTICLE_LIFETIME, 2);
    EXPECT_EQ(fresh.particleForce.x, 0);
    EXPECT_EQ(fresh.particleForce.y, 0);
    EXPECT_EQ(fresh.particleForce.z, 0);
}

TEST_F(SugarEmitterTest, AGrainStartsAtTheEmitterUnderItsParentWithItsForceAndLifeTime) {
    until_first();
    std::vector<edit_dynamic_particle*> all = engine.all_components<edit_dynamic_particle>();
    ASSERT_EQ(all.size(), 1u);
    GameObject& g = all[0]->game_object();
    EXPECT_EQ(g.name(), "dp(Clone)");
    EXPECT_EQ(g.parent(), engine.find("grains"));
    EXPECT_EQ(g.transform().position(), (Vec3{-3, 12, 0}));
    EXPECT_EQ(all[0]->particleLifeTime, 7);
    // The force acts for one physics step only, with x and y; z is not used.
    frame();
    const Vec2 v = body(g).velocity();
    EXPECT_NEAR(v.x, 120 * kFrame, 1e-3f);
    EXPECT_NEAR(v.y, 600 * kFrame, 1e-3f);
    frames(10);
    EXPECT_NEAR(body(g).velocity().x, 120 * kFrame, 1e-3f);
    EXPECT_NEAR(body(g).velocity().y, 600 * kFrame, 1e-3f);
}

TEST_F(SugarEmitterTest, AtMostOneGrainAFrameOnTheFirstFrameMoreThanTheIntervalOn) {
    // Game time and the interval in 32-bit floats: each grain comes on the first frame whose
    // time is strictly greater than the last grain's time plus the interval.
    for (const float interval : {0.1f, 0.0f, 0.25f}) {
        SCOPED_TRACE(interval);
        SetUp();
        seen.clear();
        emitter->SPAWN_INTERVAL = interval;
        until_first();
        float last = static_cast<float>(engine.clock().time);
        int grains = 0;
        for (int i = 0; i < 90; ++i) {
            const auto fresh = frame();
            const float now = static_cast<float>(engine.clock().time);
            ASSERT_LE(fresh.size(), 1u);
            if (!fresh.empty()) {
                ++grains;
                EXPECT_GT(now, last + interval);
                last = now;
            } else {
                EXPECT_LE(now, last + interval) << "no grain on a frame that allowed one";
            }
        }
        EXPECT_GE(grains, static_cast<int>(90 / (60 * interval + 1)));
        if (interval == 0) {
            EXPECT_EQ(grains, 90);
        }
    }
}

TEST_F(SugarEmitterTest, CountsEachGrainAgainstTheBudgetOnlyWhileCounting) {
    cup_manager::sugar_count = 10;
    until_first();
    EXPECT_EQ(cup_manager::sugar_count, 9);
    EXPECT_TRUE(cup_manager::slider_bool);
    cup_manager::slider_bool = false;
    cup_manager::sugar_s = false;
    frames(7);
    EXPECT_EQ(engine.count_components("edit_dynamic_particle"), 2);
    EXPECT_EQ(cup_manager::sugar_count, 9);
    EXPECT_FALSE(cup_manager::slider_bool);
}

TEST_F(SugarEmitterTest, PoursOnlyWhileTheSessionAllowsIt) {
    until_first();
    cup_manager::stop_sugar = false;
    frames(60);
    EXPECT_EQ(engine.count_components("edit_dynamic_particle"), 1);
    // Allowed again, it pours at once, without the grains it missed.
    cup_manager::stop_sugar = true;
    EXPECT_EQ(frame().size(), 1u);
    frames(6);
    EXPECT_EQ(engine.count_components("edit_dynamic_particle"), 2);
}

TEST_F(SugarEmitterTest, TheFirstLevelOfEachModeOpensAsItsModeHasIt) {
    struct Case {
        std::int32_t mode, level;
        bool panel_shown, pours, drawing;
    };
    const Case cases[] = {
        // The tutorial of mode 1 waits for its OK.
        {1, 1, true, false, false},
        // Mode 2 leaves the panel as the scene has it (shown here) and pours.
        {2, 1, true, true, true},
        {3, 1, false, true, true},
        {4, 1, false, true, true},
        // No mode chosen: the emitter does nothing.
        {0, 1, true, false, false},
        // Any other level, in any mode: no tutorial; drawing is the controller's to allow.
        {1, 2, false, true, false},
        {0, 5, false, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << k.mode << ", level " << k.level);
        registry().reset_values();
        cup_manager::stop_sugar = true;
        CurrentLevel::mode_no = k.mode;
        CurrentLevel::level_ = k.level;
        ASSERT_TRUE(engine.load_scene_now("sugar_emitter"));
        frames(3 * 60);
        EXPECT_EQ(engine.find_any("tutorial-Panel")->active_self(), k.panel_shown);
        EXPECT_EQ(engine.count_components("edit_dynamic_particle") > 0, k.pours);
        EXPECT_EQ(cup_manager::stop_line, k.drawing);
        EXPECT_FALSE(cup_manager::start_time_1st_level);
    }
}

TEST_F(SugarEmitterTest, TheTutorialsOkStartsThePipeDrawingAndTheClock) {
    CurrentLevel::mode_no = 1;
    CurrentLevel::level_ = 1;
    ASSERT_TRUE(engine.load_scene_now("sugar_emitter"));
    frames(60);
    ASSERT_TRUE(engine.call_operation("edit_particle_generator", "ok_btn", nullptr));
    EXPECT_FALSE(engine.find_any("tutorial-Panel")->active_self());
    EXPECT_TRUE(cup_manager::stop_line);
    EXPECT_TRUE(cup_manager::start_time_1st_level);
    const double ok = engine.clock().time;
    const double first = until_first();
    EXPECT_GT(first - ok, 2);
    EXPECT_LT(first - ok, 2.1);
}

}  // namespace
}  // namespace brimwell::testing
