// The limits as the session controller counts them down: the timed mode's clock, one second
// at a time, and the sugar-limited mode's bar, one grain at a time.
#include "level/cup_manager.h"
#include "level/mode_limits.h"
#include "platform/engine/engine.h"
#include "platform/ui/progress_bar.h"
#include "progress/current_level.h"

namespace brimwell {

void cup_manager::set_time_fn() {
    const std::int32_t n = CurrentLevel::level2_;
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
Routine cup_manager::set_counter_sec() {
    co_await seconds(1);
    if (time_counter_sec != 0) {
        --time_counter_sec;
    } else {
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

void cup_manager::set_sugar_fn() {
    const std::int32_t n = CurrentLevel::level3_;
    if (n >= 1 && n <= 100) sugar_count = level_sugar_budget(n);
    slider_var = 1.0f / static_cast<float>(sugar_count);
}

Routine cup_manager::sugar_slider() {
    co_await next_frame();
    UiProgressBar& bar = *gpos1;
    const float value = bar.value() - slider_var;
    bar.set_value(value);
    if (bar.value() != 0.0f) co_return;
    stop_sugar = false;
    co_await seconds(5);
    start_routine("level_failed_ienum", level_failed_ienum());
}

void cup_manager::stop_clock() {
    stop_routines("set_counter_sec");
    stop_routines("set_counter");
}

}  // namespace brimwell
