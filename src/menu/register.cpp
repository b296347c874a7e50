/*
 * Passes one registry through the registration functions of the menu's parts; a component added to
 * one of them needs no change here.
 */
#include "menu/register.h"

#include "menu/home.h"
#include "menu/level_select.h"
#include "menu/settings_panel.h"
#include "menu/world_buttons.h"

namespace brimwell {

void register_menu_components(Registry& registry) {
    register_home(registry);
    register_level_select(registry);
    register_world_buttons(registry);
    register_settings_panel(registry);
}

}  // namespace brimwell
