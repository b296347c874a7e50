#include "menu/register.h"

#include <string>

#include "menu/home.h"
#include "menu/home_pages.h"
#include "menu/level_select.h"
#include "menu/settings_panel.h"
#include "menu/world_buttons.h"
#include "platform/engine/registry.h"
#include "platform/ui/label.h"

namespace brimwell {

void register_home(Registry& registry) {
    TypeBuilder<home> type = registry.add<home>("home");
    type.field("getunlock", &home::getunlock)
        .field("getunlock1", &home::getunlock1)
        .field("getunlock2", &home::getunlock2)
        .field("coin_count", &home::coin_count)
        .field("count_one", &home::count_one)
        .field("coin_count_label", &home::coin_count_label, "UiLabel")
        .field("is_login", &home::is_login)
        .field("privacy_policy_prompt", &home::privacy_policy_prompt)
        .op("mode", &home::mode)
        .op("world1", &home::world1)
        .op("world2", &home::world2)
        .op("world3", &home::world3)
        .op("world4", &home::world4)
        .op("next_mode2", &home::next_mode2)
        .op("back_button_panel2", &home::back_button_panel2)
        .op("back_button", &home::back_button)
        .op("back_button1", &home::back_button1)
        .op("help", &home::help)
        .op("share", &home::share)
        .op("score_btn", &home::score_btn)
        .op("privacy_open", &home::privacy_open)
        .op("privacy_close", &home::privacy_close)
        .op("lock_button", &home::lock_button)
        .op("cancel", &home::cancel)
        .op("cancel1", &home::cancel1)
        .op("unlock_button", &home::unlock_button)
        .op("unlock_button1", &home::unlock_button1)
        .op("unlock_button2", &home::unlock_button2);
    // The page buttons: each page's turn to it from the page before, and back.
    for (const home_pages::Entry& e : home_pages::entries()) {
        if (!e.next_op.empty()) {
            type.op(std::string(e.next_op), [e](home& h) { h.page(e.back_to, e.name); });
        }
        if (!e.back_op.empty()) {
            type.op(std::string(e.back_op), [e](home& h) { h.page(e.name, e.back_to); });
        }
    }
}

void register_menu_components(Registry& registry) {
    register_home(registry);
    register_level_select(registry);
    register_world_buttons(registry);
    register_settings_panel(registry);
}

}  // namespace brimwell
