// The level scenes of the four modes, their last levels, and the current level of the chosen
// mode. Modes 3 and 4 replay the scenes of modes 1 and 2 one after the other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brimwell {

// "Lv" + n in mode 1, "Lvw" + n in mode 2; in modes 3 and 4 "Lv" + n up to 50 and "Lvw" +
// (n - 50) above.
std::string level_scene_name(std::int32_t mode, std::int32_t n);

// 50 in modes 1 and 2, 100 in modes 3 and 4 (and 0 for any other mode number).
std::int32_t last_level(std::int32_t mode);

// The current level number of the mode `home::mode_no` (0 when no mode is chosen).
std::int32_t current_level();
// Raises the chosen mode's current level number by 1.
void raise_current_level();
// Chooses mode `mode` (1 to 4) and sets its current level number to n.
void choose_level(std::int32_t mode, std::int32_t n);
// The level number of mode `mode` that plays the scene `name` ("Lv3" is level 3 of modes 1,
// 3 and 4; "Lvw3" is level 3 of mode 2 and level 53 of modes 3 and 4); 0 when that mode has
// no such scene.
std::int32_t level_of_scene(std::int32_t mode, std::string_view name);

// The preference key of a mode's unlock list: "key", "key2", "key3", "key4" ("" otherwise).
const char* unlock_key(std::int32_t mode);

}  // namespace brimwell
