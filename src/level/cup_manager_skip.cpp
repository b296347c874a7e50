// Skipping a level for coins: the skip panel, the confirm and the cancel of the session
// controller.
#include "level/cup_manager.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/store/pref_store.h"
#include "platform/ui/label.h"
#include "progress/array_prefs.h"
#include "progress/play_modes.h"

namespace brimwell {
namespace {

constexpr std::int32_t kSkipPrice = 20;

}  // namespace

void cup_manager::skip() {
    pause_panel->set_active(false);
    skip_panel->set_active(true);
    get_key = prefs::get_int("starkey");
    log::write(std::to_string(get_key));
    total_star_label->set_text(std::to_string(get_key));
}

void cup_manager::ok_buy_btn() {
    // A skip to a level the game has no scene of is refused before a coin is taken: the skip
    // panel closes and the pause panel, from which it was opened, comes back.
    if (!has_level_scene(current_level() + 1, "Skip")) {
        skip_panel->set_active(false);
        pause_panel->set_active(true);
        return;
    }
    get_key = prefs::get_int("starkey");
    if (get_key < kSkipPrice) {
        sorry_panel->set_active(true);
        skip_panel->set_active(false);
        return;
    }
    cupCount = 0;
    sugar_count = 0;
    get_key -= kSkipPrice;
    {
        // The coins paid and the level unlocked land together, with one sync.
        prefs::Batch batch;
        prefs::set_int("starkey", get_key);
        read_unlock_lists();
        unlock_next_level();
        // Only the current mode's list is written back.
        if (std::vector<std::int32_t>* list = current_list()) {
            ArrayPrefs::set_int_array(unlock_key(CurrentLevel::mode_no), *list);
        }
    }
    load_level(current_level() + 1);
}

void cup_manager::cancel() {
    cupCount = 0;
    sugar_count = 0;
    pause_btn->set_active(true);
    engine().set_time_scale(1);
    level_over_panel->set_active(false);
    skip_panel->set_active(false);
    sorry_panel->set_active(false);
    replay();
}

}  // namespace brimwell
