#include "menu/register.h"

#include <string>

#include "menu/home.h"
#include "menu/level_select.h"
#include "menu/settings_panel.h"
#include "menu/world_buttons.h"
#include "platform/engine/registry.h"
#include "platform/ui/label.h"

namespace brimwell {
namespace {

// The long modes' page buttons: next from pages 1, 2, 3, 4, 6 and 7, back from every page.
template <int... N>
void add_next_pages(TypeBuilder<home>& type, std::integer_sequence<int, N...>) {
    (type.op("next_button_w1_" + std::to_string(N), &home::next_button_w1<N>), ...);
    (type.op("next_button_ws1_" + std::to_string(N), &home::next_button_ws1<N>), ...);
}
template <int... N>
void add_back_pages(TypeBuilder<home>& type, std::integer_sequence<int, N...>) {
    (type.op("back_button_w1_" + std::to_string(N), &home::back_button_w1<N>), ...);
    (type.op("back_button_ws1_" + std::to_string(N), &home::back_button_ws1<N>), ...);
}

}  // namespace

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
        .op("next_level", &home::next_level)
        .op("next_level1", &home::next_level1)
        .op("next2", &home::next2)
        .op("back_level", &home::back_level)
        .op("back_level1", &home::back_level1)
        .op("back2", &home::back2)
        .op("next_btn_w2", &home::next_btn_w2)
        .op("next_button_w2", &home::next_button_w2)
        .op("next_button_w3", &home::next_button_w3)
        .op("back_button_w2", &home::back_button_w2)
        .op("back_button_w3", &home::back_button_w3)
        .op("back_button_w4", &home::back_button_w4)
        .op("lock_button", &home::lock_button)
        .op("cancel", &home::cancel)
        .op("cancel1", &home::cancel1)
        .op("unlock_button", &home::unlock_button)
        .op("unlock_button1", &home::unlock_button1)
        .op("unlock_button2", &home::unlock_button2);
    add_next_pages(type, std::integer_sequence<int, 1, 2, 3, 4, 6, 7>());
    add_back_pages(type, std::integer_sequence<int, 1, 2, 3, 4, 6, 7, 8>());
}

void register_menu_components(Registry& registry) {
    register_home(registry);
    register_level_select(registry);
    register_world_buttons(registry);
    register_settings_panel(registry);
}

}  // namespace brimwell
