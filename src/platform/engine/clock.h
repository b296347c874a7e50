// The game clock: game time runs at the time scale (0 stops it), unscaled time always runs.
#pragma once

#include <cstdint>

namespace brimwell {

struct Clock {
    double time = 0;       // seconds of game time since the engine started
    float delta_time = 0;  // game time of the current frame (0 while the scale is 0)
    float time_scale = 1;  // 1 runs the game, 0 stops game time and physics
    std::int64_t frame_count = 0;
    double unscaled_time = 0;  // wall-clock seconds (fixed steps when headless)
    float unscaled_delta_time = 0;
    float fixed_delta_time = 1.0f / 60.0f;  // length of one physics step in game time
};

}  // namespace brimwell
