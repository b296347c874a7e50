// The clocks of Box2D's steps. Box2D 2.4 reads the wall clock (gettimeofday) for every phase of
// a step, for every island and for every time-of-impact search, to fill a profile and two
// statistics the game never reads; with grains pouring those reads were a sixth to a fifth of
// the step. step_clock.cpp defines Box2D's timer (b2Timer) in the program itself, as a timer
// that reads no clock: the static linker takes its members over an archive's, and the dynamic
// loader binds a shared Box2D's own calls to them, since they go through its procedure table.
// The physics world times each whole step with the clock below instead.
#pragma once

namespace brimwell::physics_detail {

// Milliseconds on a steady clock, from an arbitrary start: for timing whole steps.
double step_clock_ms();

}  // namespace brimwell::physics_detail
