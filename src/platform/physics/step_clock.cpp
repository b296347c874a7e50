#include "platform/physics/step_clock.h"

#include <box2d/b2_timer.h>

#include <chrono>

// Box2D's profiling timer, reading no clock: every b2Timer in the process reports 0 ms. Nothing
// in Box2D decides anything by it; it only fills b2Profile and the time-of-impact statistics.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}

namespace brimwell::physics_detail {

double step_clock_ms() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace brimwell::physics_detail
