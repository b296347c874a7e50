// The four play modes in one table: everything that tells one mode from another for the menu,
// the level scenes and the saved progress. Mode 1 plays "Lv1".."Lv50", mode 2 "Lvw1".."Lvw50";
// the timed mode (3) and the sugar-limited mode (4) play both sets one after the other as their
// levels 1 to 100.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "progress/current_level.h"

namespace brimwell {

struct PlayMode {
    std::int32_t mode;              // the value of home.mode_no that plays these levels
    std::int32_t levels;            // levels of the mode, and length of its unlock list
    std::string_view key;           // the unlock list's preference
    std::string_view marker;        // the one-time extension's marker; "" for a mode never extended
    std::string_view prefix;        // the level buttons are named prefix + level number
    std::int32_t* current;          // the mode's current-level number
    std::string_view current_name;  // that number's class-wide name
    std::array<std::string_view, 2> scenes;  // the scene sets played in turn ("" for none)
};

// Levels in one set of scenes ("Lv1".."Lv50").
inline constexpr std::int32_t kSceneSetLevels = 50;

inline constexpr std::array<PlayMode, 4> kPlayModes{{
    {1, 50, "key", "FirstTimeArray", "l", &CurrentLevel::level_, "level.level_", {"Lv", ""}},
    {2, 50, "key2", "FirstTimeArray1", "ll", &CurrentLevel::level1_, "level1.level1_", {"Lvw", ""}},
    {3, 100, "key3", "", "lll", &CurrentLevel::level2_, "level2.level2_", {"Lv", "Lvw"}},
    {4, 100, "key4", "", "ls", &CurrentLevel::level3_, "level3.level3_", {"Lv", "Lvw"}},
}};

// The row of mode `mode`; nullptr for any number but 1 to 4 (0 is "no mode chosen").
const PlayMode* play_mode(std::int32_t mode);

// The scene of level n of `mode`: the first set's name + n, or in a mode with two sets the
// second set's + (n - 50) above 50 ("Lv3", "Lvw3"; level 53 of mode 3 is "Lvw3"). No range
// check on n; "" for a mode outside the table.
std::string level_scene_name(std::int32_t mode, std::int32_t n);

// The mode's number of levels: 50 in modes 1 and 2, 100 in modes 3 and 4, 0 for any other.
std::int32_t last_level(std::int32_t mode);

// The level number of mode `mode` that plays the scene `name` ("Lv3" is level 3 of modes 1, 3
// and 4; "Lvw3" is level 3 of mode 2 and level 53 of modes 3 and 4); 0 when that mode has no
// such scene.
std::int32_t level_of_scene(std::int32_t mode, std::string_view name);

// The preference key of a mode's unlock list: "key", "key2", "key3", "key4" ("" otherwise).
std::string_view unlock_key(std::int32_t mode);

}  // namespace brimwell
