// Where play stands: the mode the player chose and each mode's current level. These are the
// class-wide values `home.mode_no`, `level.level_`, `level1.level1_`, `level2.level2_` and
// `level3.level3_`; they live here so that the level scenes read and move them without the menu,
// and the menu's classes name the same values by those names. One copy for the program, kept
// across scene loads.
#pragma once

#include <cstdint>

namespace brimwell {

struct CurrentLevel {
    // 0 none chosen (reset at every home-scene start), 1 and 2 the free-form modes, 3 the timed
    // mode, 4 the sugar-limited mode.
    static inline std::int32_t mode_no = 0;
    // Each mode's current level, counted from 1 within the mode; 0 until a level is chosen.
    static inline std::int32_t level_ = 0;
    static inline std::int32_t level1_ = 0;
    static inline std::int32_t level2_ = 0;
    static inline std::int32_t level3_ = 0;
};

// The current level number of the chosen mode (0 when no mode is chosen).
std::int32_t current_level();
// Raises the chosen mode's current level number by 1.
void raise_current_level();
// Chooses mode `mode` (1 to 4) and sets its current level number to n; another mode number is
// chosen and moves no level.
void choose_level(std::int32_t mode, std::int32_t n);

class Registry;

// Makes these values known by their class-wide names: "home.mode_no" and each mode's current
// level ("level.level_" .. "level3.level3_").
void register_current_level(Registry& registry);

}  // namespace brimwell
