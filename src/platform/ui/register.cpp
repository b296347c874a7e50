/*
 * Runs the register function of each UI component type on the caller's registry, so that one call
 * makes them known; field names are kept beside each type.
 */
#include "platform/ui/register.h"

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/root.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_box.h"

namespace brimwell {

void register_ui_components(Registry& registry) {
    register_ui_root(registry);
    register_ui_panel(registry);
    register_ui_label(registry);
    register_ui_sprite(registry);
    register_ui_button(registry);
    register_ui_progress_bar(registry);
    register_ui_text_box(registry);
}

}  // namespace brimwell
