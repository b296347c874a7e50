// A panel groups the widgets beneath it (on its own object and its descendants, down to the
// next panel) into one layer of the UI picture: panels draw in the order of their depth, and a
// panel's alpha fades everything in it. Scripts show and hide panels by their objects' active
// flags; a disabled UiPanel component also hides its widgets.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"

namespace brimwell {

class UiPanel : public Component {
  public:
    // The panel's layer: widgets of a deeper panel draw above those of a shallower one.
    std::int32_t depth = 0;
    // Multiplies the alpha of every widget in the panel (and in panels nested in it); read
    // clamped to 0..1.
    float alpha = 1;
};

class Registry;

void register_ui_panel(Registry& registry);

}  // namespace brimwell
