#include "level/level_number.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/ui/label.h"
#include "progress/play_modes.h"

namespace brimwell {

std::int32_t LevelNumber::number_for(std::int32_t mode, std::string_view scene) {
    // With no mode chosen, the scene's own number: that of the mode whose only set it is in.
    if (play_mode(mode) == nullptr) mode = scene.starts_with(kPlayModes[1].scenes[0]) ? 2 : 1;
    return level_of_scene(mode, scene);
}

void LevelNumber::start() {
    auto* label = game_object().get_component<UiLabel>();
    if (label == nullptr) return;
    const std::int32_t n = number_for(CurrentLevel::mode_no, engine().scene_name());
    label->set_text(n > 0 ? "Level " + std::to_string(n) : std::string());
}

void register_level_number(Registry& r) {
    r.add<LevelNumber>("LevelNumber");
}

}  // namespace brimwell
