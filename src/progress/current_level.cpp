/*
 * Reaches the chosen mode's level through the pointer in its play_modes row; without a row,
 * reading gives 0 and no counter moves.
 */
#include "progress/current_level.h"

#include <string>

#include "platform/engine/registry.h"
#include "progress/play_modes.h"

namespace brimwell {

std::int32_t current_level() {
    const PlayMode* m = play_mode(CurrentLevel::mode_no);
    return m != nullptr ? *m->current : 0;
}

void raise_current_level() {
    // No upper bound is applied here: the number can pass the mode's last level.
    if (const PlayMode* m = play_mode(CurrentLevel::mode_no)) ++*m->current;
}

void choose_level(std::int32_t mode, std::int32_t n) {
    CurrentLevel::mode_no = mode;
    if (const PlayMode* m = play_mode(mode)) *m->current = n;
}

void register_current_level(Registry& registry) {
    registry.value("home.mode_no", &CurrentLevel::mode_no);
    for (const PlayMode& m : kPlayModes)
        registry.value(std::string(m.current_name), m.current);
}

}  // namespace brimwell
