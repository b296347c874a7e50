#include "progress/register.h"

#include <string>

#include "platform/engine/registry.h"
#include "progress/play_modes.h"

namespace brimwell {

void register_progress_values(Registry& registry) {
    registry.value("home.mode_no", &CurrentLevel::mode_no);
    for (const PlayMode& m : kPlayModes)
        registry.value(std::string(m.current_name), m.current);
}

}  // namespace brimwell
