/*
 * Makes panels loadable from data, exposing their layer depth and fade by name.
 */
#include "platform/ui/panel.h"

#include "platform/engine/registry.h"

namespace brimwell {

void register_ui_panel(Registry& registry) {
    registry.add<UiPanel>("UiPanel")
        .field("depth", &UiPanel::depth)
        .field("alpha", &UiPanel::alpha);
}

}  // namespace brimwell
