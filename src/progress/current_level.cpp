#include "progress/current_level.h"

#include "progress/play_modes.h"

namespace brimwell {

std::int32_t current_level() {
    const PlayMode* m = play_mode(CurrentLevel::mode_no);
    return m != nullptr ? *m->current : 0;
}

void raise_current_level() {
    if (const PlayMode* m = play_mode(CurrentLevel::mode_no)) ++*m->current;
}

void choose_level(std::int32_t mode, std::int32_t n) {
    CurrentLevel::mode_no = mode;
    if (const PlayMode* m = play_mode(mode)) *m->current = n;
}

}  // namespace brimwell
