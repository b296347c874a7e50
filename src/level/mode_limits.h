// The limits of the timed mode (a clock per level) and of the sugar-limited mode (a sugar
// budget per level), as the session controller sets them up and watches them.
#pragma once

#include <cstdint>

namespace brimwell {

class cup_manager;

struct ClockTime {
    std::int32_t minutes;
    std::int32_t seconds;
};

// The clock of level n (1..100) of the timed mode; 0:0 for any other n.
ClockTime level_time(std::int32_t n);
// The sugar budget, in grains, of level n (1..100) of the sugar-limited mode; 0 otherwise.
std::int32_t level_sugar_budget(std::int32_t n);

// The timed mode's set-up: the timer panel under "UI Root", its labels, the clock.
void set_up_timer(cup_manager& c);
// The sugar-limited mode's set-up: the sugar bar under "UI Root" and the budget.
void set_up_sugar_bar(cup_manager& c);
// Every frame in the timed mode: shows the clock, and fails the level at 0:0.
void watch_clock(cup_manager& c);

}  // namespace brimwell
