// Colour changers: trigger areas that give each grain entering them their colour. `Changer`
// serves the second emitter's `Sugar` grains; `Changer_black` serves the sugar emitter's
// grains, which the cups compare, and also gives them the material they are seen in.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace brimwell {

class Registry;

class Changer : public Component {
  public:
    Color m_color{1, 1, 1, 1};

  protected:
    void on_trigger_enter(GameObject& other) override;
};

class Changer_black : public Component {
  public:
    // The colour stored in the grain: the one the cups compare.
    Color m_color{1, 1, 1, 1};
    // The shared material the grain is drawn with from then on; what the player sees.
    std::string red_material;

  protected:
    void on_trigger_enter(GameObject& other) override;
};

void register_changers(Registry& registry);

}  // namespace brimwell
