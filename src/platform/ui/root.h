// The UI's root ("UI Root"): keeps its object's scale at 2 / manual_height, so that the
// widgets beneath it are laid out in virtual units, manual_height of them to the screen's
// height (y up, origin at the centre), whatever the window's size, and a UI camera of
// orthographic size 1 shows exactly that height.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"

namespace brimwell {

class UiRoot : public Component {
  public:
    // Virtual units to the screen's height; 0 or less counts as 480.
    std::int32_t manual_height = 480;

    // The scale the root keeps: 2 / manual_height on every axis.
    float scale() const;
    // Puts the scale right now (it is also put right on waking and every frame).
    void apply();

  protected:
    void awake() override { apply(); }
    void on_enable() override { apply(); }
    void update() override { apply(); }
};

class Registry;

void register_ui_root(Registry& registry);

}  // namespace brimwell
