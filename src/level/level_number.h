// The level's number in the HUD, as "Level 7": the number the chosen mode gives the scene
// being played ("Lvw7" is level 7 of mode 2 and level 57 of the timed and sugar-limited
// modes; with no mode chosen, as from the free-play map, the scene's own number). Sits on an
// object with a label and writes its text once, when the level starts; an unknown scene
// leaves the label empty.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/component.h"

namespace brimwell {

class LevelNumber : public Component {
  public:
    // The number shown for `scene` in `mode` (0: none).
    static std::int32_t number_for(std::int32_t mode, std::string_view scene);

  protected:
    void start() override;
};

class Registry;

void register_level_number(Registry& registry);

}  // namespace brimwell
