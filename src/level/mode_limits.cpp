/*
 * Holds the limits for each level of two modes and applies them to the session controller. For the
 * clock, `set_up_timer` builds the panel and `set_time_fn` loads the counters; a chain of
 * one-second routines then counts them down while `watch_clock` shows them and starts the failure
 * at 0:0. For the sugar, `set_up_sugar_bar` builds the bar and `set_sugar_fn` turns the budget
 * into the step by which `sugar_slider` lowers it. Both set-ups need a "UI Root" in the scene and
 * throw without one.
 */
#include "level/mode_limits.h"

#include <array>

#include "level/cup_manager.h"
#include "menu/level_select.h"
#include "platform/engine/engine.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"

namespace brimwell {
namespace {

// Minutes and seconds of each level of the timed mode, ten levels a row. Level 16 starts at
// 0 minutes and 60 seconds.
constexpr std::array<ClockTime, 100> kTimes = {{
    {0, 12}, {0, 14}, {0, 16}, {0, 32}, {0, 32}, {0, 20}, {0, 20}, {0, 20}, {0, 18}, {0, 30},
    {0, 40}, {0, 20}, {0, 40}, {0, 56}, {0, 30}, {0, 60}, {1, 12}, {1, 22}, {2, 20}, {2, 22},
    {4, 2},  {2, 20}, {4, 42}, {2, 12}, {2, 18}, {3, 12}, {3, 16}, {2, 32}, {2, 28}, {3, 16},
    {3, 37}, {3, 30}, {3, 22}, {4, 0},  {4, 0},  {3, 0},  {4, 0},  {2, 18}, {4, 0},  {5, 0},
    {5, 0},  {4, 0},  {7, 0},  {2, 0},  {4, 0},  {5, 0},  {5, 0},  {8, 0},  {7, 0},  {6, 0},
    {0, 38}, {0, 52}, {1, 18}, {1, 27}, {1, 18}, {1, 22}, {2, 0},  {2, 0},  {2, 22}, {2, 42},
    {2, 52}, {1, 42}, {2, 42}, {2, 42}, {2, 52}, {4, 0},  {4, 0},  {4, 0},  {5, 0},  {5, 0},
    {5, 0},  {6, 0},  {6, 0},  {7, 0},  {7, 0},  {6, 0},  {7, 0},  {7, 0},  {7, 0},  {6, 0},
    {7, 0},  {8, 0},  {7, 0},  {6, 0},  {6, 0},  {6, 0},  {6, 0},  {6, 0},  {7, 0},  {6, 0},
    {7, 0},  {7, 0},  {8, 0},  {7, 0},  {7, 0},  {8, 0},  {9, 0},  {9, 0},  {9, 0},  {9, 0},
}};

// Grains of sugar of each level of the sugar-limited mode, ten levels a row.
constexpr std::array<std::int32_t, 100> kBudgets = {{
    74,   95,   80,   258,  246,  140,  142,  145,  133,  220,   //
    340,  366,  340,  450,  250,  500,  620,  730,  1220, 1230,  //
    1550, 1250, 2450, 1170, 1250, 1700, 1700, 1400, 1300, 1700,  //
    1900, 1850, 2200, 2500, 2500, 2500, 2500, 1150, 2500, 3000,  //
    2800, 2500, 3500, 1200, 2500, 2800, 2800, 3900, 3500, 3000,  //
    300,  500,  590,  600,  600,  580,  1200, 1200, 1400, 1450,  //
    1500, 600,  1400, 1400, 1800, 2800, 2800, 2800, 3000, 3000,  //
    2900, 3200, 3200, 3500, 3500, 3200, 3500, 3500, 3500, 3000,  //
    3500, 4000, 3500, 3500, 3500, 3500, 3500, 3500, 4000, 3500,  //
    4000, 4000, 5000, 4000, 4000, 5000, 5000, 4500, 4500, 4500,  //
}};

// Throws instead of returning null, so both set-ups can use the result without a check.
GameObject& ui_root(Engine& e) {
    GameObject* root = e.find("UI Root");
    if (root == nullptr) throw MissingObject("the scene has no UI Root");
    return *root;
}

}  // namespace

ClockTime level_time(std::int32_t n) {
    if (n < 1 || n > 100) return {0, 0};
    // Levels count from 1 and the table from 0: level 16 reads index 15, which is {0, 60}. The
    // range check above keeps 0 and 101 from reading outside the table.
    return kTimes[static_cast<std::size_t>(n - 1)];
}

std::int32_t level_sugar_budget(std::int32_t n) {
    if (n < 1 || n > 100) return 0;
    return kBudgets[static_cast<std::size_t>(n - 1)];
}

void set_up_timer(cup_manager& c) {
    Engine& e = c.engine();
    GameObject* panel = e.instantiate("timer_panel");
    if (panel == nullptr) throw MissingObject("the template timer_panel is missing");
    panel->set_parent(&ui_root(e), true);
    panel->transform().set_local_scale({1, 1, 1});
    // Looked up only after the panel is instantiated, since the labels come with it. `f1` shows
    // the minutes and `f2` the seconds.
    GameObject* f1 = e.find("f1");
    GameObject* f2 = e.find("f2");
    c.min_l = f1 != nullptr ? f1->handle() : Handle<GameObject>();
    c.sec_l = f2 != nullptr ? f2->handle() : Handle<GameObject>();
    c.set_time_fn();
}

// Takes the level from `level2::level2_`. Outside 1 to 100 the counters keep the values they had,
// and the countdown starts all the same.
void cup_manager::set_time_fn() {
    const std::int32_t n = level2::level2_;
    if (n >= 1 && n <= 100) {
        const ClockTime t = level_time(n);
        time_counter = t.minutes;
        time_counter_sec = t.seconds;
    }
    start_routine("set_counter_sec", set_counter_sec());
}

// Each tick starts the next one as a new routine; the call only makes the routine, so clang's
// "calls itself on every path" does not hold for a coroutine.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winfinite-recursion"
#endif
// One tick of the clock, which ends by starting the next. From 1:12, twelve ticks lead to 1:00;
// the thirteenth wraps the seconds to 59 and has `set_counter` take the minute, giving 0:59. A
// start of 0:60 simply counts down from 60.
Routine cup_manager::set_counter_sec() {
    co_await seconds(1);
    if (time_counter_sec != 0) {
        --time_counter_sec;
    } else {
        // The seconds wrap before the minute is taken. The other way round, 1:00 would pass
        // through 0:00, which `watch_clock` takes as time run out.
        time_counter_sec = 59;
        start_routine("set_counter", set_counter());
    }
    start_routine("set_counter_sec", set_counter_sec());
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

Routine cup_manager::set_counter() {
    co_await next_frame();
    if (time_counter > 0) --time_counter;
}

void watch_clock(cup_manager& c) {
    c.min_l->require<UiLabel>().set_text(std::to_string(c.time_counter));
    c.sec_l->require<UiLabel>().set_text(std::to_string(c.time_counter_sec));
    // Both counters must be 0: at 1:00 the seconds are 0 but a minute is left.
    if (c.time_counter == 0 && c.time_counter_sec == 0) {
        c.start_routine("level_failed_ienum", c.level_failed_ienum());
    }
}

void set_up_sugar_bar(cup_manager& c) {
    Engine& e = c.engine();
    GameObject* bar = e.instantiate("cspb");
    if (bar == nullptr) throw MissingObject("the template cspb is missing");
    c.gpos1 = bar->get_handle<UiProgressBar>();
    bar->set_parent(&ui_root(e), true);
    // Local scale and position are relative to the parent, so they are set after the bar is placed
    // under the root.
    bar->transform().set_local_scale({0.5f, 1, 1});
    bar->transform().set_local_position({16.8f, 215.7f, 0});
    c.set_sugar_fn();
}

// One grain's share of a full bar is 1 / budget: level 1 has 74 grains, so each step is about
// 0.0135. For a level outside 1 to 100 the step comes from the `sugar_count` already there.
void cup_manager::set_sugar_fn() {
    const std::int32_t n = level3::level3_;
    if (n >= 1 && n <= 100) sugar_count = level_sugar_budget(n);
    slider_var = 1.0f / static_cast<float>(sugar_count);
}

// Each run lowers the bar by one step and ends there unless the bar now reads exactly 0. `gpos1`
// must already be set by `set_up_sugar_bar`.
Routine cup_manager::sugar_slider() {
    co_await next_frame();
    UiProgressBar& bar = *gpos1;
    const float value = bar.value() - slider_var;
    bar.set_value(value);
    if (bar.value() != 0.0f) co_return;
    // The flag reads the opposite way to its name: false makes the emitter stop pouring. The level
    // fails 5 seconds later, and grains already poured keep moving meanwhile.
    stop_sugar = false;
    co_await seconds(5);
    start_routine("level_failed_ienum", level_failed_ienum());
}

}  // namespace brimwell
