/*
 * Sets the menu up once and then polls for two events per frame. start reads the stored purchase
 * marks, fills panels_ from the page table, and applies button looks, hiding and the coin balance
 * through that same set, so the order of its steps matters. update brings the main panel back when
 * the app controller asks for it, then passes on the back key. Registration builds the page-turn
 * operations from the same table, which keeps set-up and navigation in step.
 */
#include "menu/home.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "ads/ad_engine.h"
#include "menu/app_prompt_flags.h"
#include "menu/home_pages.h"
#include "menu/settings_panel.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/store/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "progress/array_prefs.h"
#include "progress/play_modes.h"

namespace brimwell {
namespace {

// The page table's names that the set-up treats one of the given ways, in the table's order.
std::vector<std::string_view> set_up_as(std::initializer_list<home_pages::SetUp> ways) {
    std::vector<std::string_view> names;
    for (const home_pages::Entry& e : home_pages::entries()) {
        if (std::find(ways.begin(), ways.end(), e.set_up) != ways.end()) names.push_back(e.name);
    }
    return names;
}

}  // namespace

void home::start() {
    banner(true);

    // Purchase marks: a missing one is created as "not bought".
    const std::array<std::pair<const char*, std::int32_t*>, 3> marks = {
        {{"unlock", &getunlock}, {"unlock1", &getunlock1}, {"unlock2", &getunlock2}}};
    // Each stored key is paired with the field that mirrors it, so all three marks follow the same
    // rule.
    for (const auto& [key, field] : marks) {
        if (prefs::has_key(key)) {
            *field = prefs::get_int(key);
        } else {
            // Only the store is written here. The field keeps the value it already had, 0 by
            // default, which agrees with the stored mark.
            prefs::set_int(key, 0);
        }
    }
    if (!prefs::has_key("score_img")) prefs::set_int("score_img", 0);

    mode_no = 0;
    // The looks, the hiding and the balance below all reach their objects through panels_, so it
    // must be filled first.
    find_objects();

    // Only a mark of exactly 1 changes the look. With any other value the button keeps the sprite
    // the scene gave it.
    if (getunlock == 1) set_look("w2", kW2Unlocked);
    if (getunlock1 == 1) set_look("w3", kW3Unlocked);
    if (getunlock2 == 1) set_look("w4", kW4Unlocked);

    // These panels stay shown until the searches in find_objects are over, since hiding them
    // earlier could keep later finds from seeing objects.
    for (std::string_view name : set_up_as({home_pages::SetUp::HiddenAtEnd}))
        show(name, false);

    // Coin seeding: an install that has no balance yet gets 5 coins for each open mode-1 level.
    if (prefs::has_key("starkey")) {
        coin_count = prefs::get_int("starkey");
    } else {
        count_one = 0;
        // Only entries equal to 1 count as open. A list of 1, 1, 0, 1 gives a count of 3 and a
        // balance of 15, and an empty list gives 0.
        for (const std::int32_t v : ArrayPrefs::get_int_array(kPlayModes[0].key)) {
            if (v == 1) ++count_one;
        }
        coin_count = 5 * count_one;
        // Storing the balance, even when it is 0, creates the key, so the next start reads it back
        // instead of seeding again.
        prefs::set_int("starkey", coin_count);
    }
    show_balance(coin_count);

    if (GameObject* privacy = privacy_policy_prompt.get()) privacy->set_active(false);
}

void home::find_objects() {
    // Finds see shown objects only, so each group is found before the next group hides.
    using home_pages::SetUp;
    // Nothing is hidden in this first pass, so the order of the names within it does not matter.
    for (std::string_view name : set_up_as({SetUp::Kept, SetUp::HiddenAtEnd}))
        panels_.find(engine(), name);
    // Here each panel is hidden as soon as it is found, before the search for the next one.
    for (std::string_view name : set_up_as({SetUp::HiddenAtOnce})) {
        panels_.find(engine(), name);
        show(name, false);
    }
    // This group needs two passes: all its names are looked up while its panels are still shown,
    // and only then are they hidden.
    const std::vector<std::string_view> late = set_up_as({SetUp::HiddenLate});
    for (std::string_view name : late)
        panels_.find(engine(), name);
    for (std::string_view name : late)
        show(name, false);
    if (GameObject* label = panels_.get("total_coins")) {
        coin_count_label = label->get_handle<UiLabel>();
    }
    // Missing objects do not stop the set-up. Their names are joined into one log line, so a scene
    // without "p1" and "w4" reports "p1, w4".
    if (!panels_.missing().empty()) {
        std::string names;
        for (const auto& n : panels_.missing())
            names += (names.empty() ? "" : ", ") + n;
        log::write("Error the home scene lacks " + names);
    }
}

void home::show_balance(std::int32_t coins) {
    // Both labels get the same text, and one that is missing or has no UiLabel is skipped without
    // affecting the other.
    for (const char* name : {"total_coins", "total_coins1"}) {
        if (GameObject* o = panels_.get(name)) {
            if (auto* label = o->get_component<UiLabel>()) label->set_text(std::to_string(coins));
        }
    }
}

void home::set_look(std::string_view button, std::string_view sprite) {
    if (GameObject* o = panels_.get(button)) o->require<UiButton>().normal_sprite = sprite;
}

// A missing object or one without a UiButton answers false, the same as a button with a different
// sprite.
bool home::has_look(std::string_view button, std::string_view sprite) const {
    const GameObject* o = panels_.get(button);
    const UiButton* b = o != nullptr ? o->get_component<UiButton>() : nullptr;
    return b != nullptr && b->normal_sprite == sprite;
}

// Without an ad engine instance this does nothing, so callers need no check of their own.
void home::banner(bool shown) {
    AdEngine* ads = AdEngine::_instance.get();
    if (ads == nullptr) return;
    if (shown) {
        ads->UnHideAds();
    } else {
        ads->HideAds();
    }
}

void home::update() {
    engine().keep_screen_awake(true);
    const Registry& registry = engine().registry();
    if (app_prompt::get(registry, app_prompt::kActiveMenu)) {
        banner(true);
        // Clearing the switch as it is handled makes one request bring the menu back once. This
        // runs before the back key is read, so a press in the same frame already finds the main
        // panel shown.
        app_prompt::set(registry, app_prompt::kActiveMenu, false);
        show("home_panel", true);
    }
    // The order of the tests below matters: close_on_back acts on the panel, so it must be called
    // only in a frame with a back press.
    Input* input = engine().system<Input>();
    // The settings panel takes a press of the back key for itself: it closes, and nothing else
    // happens in that press.
    if (input != nullptr && input->back_pressed() && !SettingsPanel::close_on_back()) back_key();
}

void register_home(Registry& registry) {
    // The builder is kept in a variable so that the loop below can add the table's operations to
    // the same type.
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
        // An empty name means the table supplies no operation for that direction. For
        // "level_panel1_1", "next_level" turns from "level_panel1" to it, and "back_level" turns
        // back.
        if (!e.next_op.empty()) {
            // The lambda holds its own copy of the entry, so it does not depend on the loop
            // variable when a button runs it later.
            type.op(std::string(e.next_op), [e](home& h) { h.page(e.back_to, e.name); });
        }
        if (!e.back_op.empty()) {
            type.op(std::string(e.back_op), [e](home& h) { h.page(e.name, e.back_to); });
        }
    }
}

}  // namespace brimwell
