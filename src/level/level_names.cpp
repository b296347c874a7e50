/*
 * Turns a mode and level number into a scene name and back, and keeps track of the level being
 * played. Each mode has its own number, and home::mode_no selects which one is read or raised
 * while the others keep their values. A mode outside 1 to 4 yields an empty name, 0 or no change.
 */
#include "level/level_names.h"

#include "menu/home.h"
#include "menu/level_select.h"

namespace brimwell {

std::string level_scene_name(std::int32_t mode, std::int32_t n) {
    switch (mode) {
        case 1:
            return "Lv" + std::to_string(n);
        case 2:
            return "Lvw" + std::to_string(n);
        case 3:
        case 4:
            // Modes 3 and 4 run through both scene sets in turn: 50 gives Lv50, 51 gives Lvw1 and
            // 100 gives Lvw50.
            return n <= 50 ? "Lv" + std::to_string(n) : "Lvw" + std::to_string(n - 50);
        default:
            return "";
    }
}

std::int32_t last_level(std::int32_t mode) {
    if (mode == 1 || mode == 2) return 50;
    if (mode == 3 || mode == 4) return 100;
    return 0;
}

std::int32_t current_level() {
    switch (home::mode_no) {
        case 1:
            return level::level_;
        case 2:
            return level1::level1_;
        case 3:
            return level2::level2_;
        case 4:
            return level3::level3_;
        default:
            return 0;
    }
}

void choose_level(std::int32_t mode, std::int32_t n) {
    home::mode_no = mode;
    switch (mode) {
        case 1:
            level::level_ = n;
            break;
        case 2:
            level1::level1_ = n;
            break;
        case 3:
            level2::level2_ = n;
            break;
        case 4:
            level3::level3_ = n;
            break;
        default:
            break;
    }
}

// The mode matters, since Lvw1 is level 1 in mode 2 but 51 in mode 3. Without a valid mode the
// loop never runs.
std::int32_t level_of_scene(std::int32_t mode, std::string_view name) {
    for (std::int32_t n = 1; n <= last_level(mode); ++n) {
        if (level_scene_name(mode, n) == name) return n;
    }
    return 0;
}

// Has no upper limit of its own, so callers check first that the next level exists.
void raise_current_level() {
    switch (home::mode_no) {
        case 1:
            ++level::level_;
            break;
        case 2:
            ++level1::level1_;
            break;
        case 3:
            ++level2::level2_;
            break;
        case 4:
            ++level3::level3_;
            break;
        default:
            break;
    }
}

// Stored lists are found by these strings, so changing one would lose sight of the progress saved
// under it.
const char* unlock_key(std::int32_t mode) {
    switch (mode) {
        case 1:
            return "key";
        case 2:
            return "key2";
        case 3:
            return "key3";
        case 4:
            return "key4";
        default:
            return "";
    }
}

}  // namespace brimwell
