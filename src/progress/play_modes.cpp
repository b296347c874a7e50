/*
 * Looks modes up by a linear search of kPlayModes; the other functions build on that search and
 * give an empty or zero answer for an unknown mode.
 */
#include "progress/play_modes.h"

namespace brimwell {

const PlayMode* play_mode(std::int32_t mode) {
    for (const PlayMode& m : kPlayModes) {
        if (m.mode == mode) return &m;
    }
    return nullptr;
}

std::string level_scene_name(std::int32_t mode, std::int32_t n) {
    const PlayMode* m = play_mode(mode);
    if (m == nullptr) return "";
    if (m->scenes[1].empty() || n <= kSceneSetLevels)
        return std::string(m->scenes[0]) + std::to_string(n);
    return std::string(m->scenes[1]) + std::to_string(n - kSceneSetLevels);
}

std::int32_t last_level(std::int32_t mode) {
    const PlayMode* m = play_mode(mode);
    return m != nullptr ? m->levels : 0;
}

std::int32_t level_of_scene(std::int32_t mode, std::string_view name) {
    // Tries each level's generated name, so the naming rule stays in level_scene_name alone; an
    // unknown mode has 0 levels and skips the loop.
    for (std::int32_t n = 1; n <= last_level(mode); ++n) {
        if (level_scene_name(mode, n) == name) return n;
    }
    return 0;
}

std::string_view unlock_key(std::int32_t mode) {
    const PlayMode* m = play_mode(mode);
    return m != nullptr ? m->key : std::string_view();
}

}  // namespace brimwell
