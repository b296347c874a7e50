// The home menu's moves between panels: the main and mode panels, the level pages of the four
// modes, help and privacy, and the back key's chain of steps.
#include "menu/app_prompt_flags.h"
#include "menu/home.h"
#include "menu/home_pages.h"
#include "menu/store_page.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/host/host_activity.h"
#include "platform/host/host_bridge.h"
#include "platform/log/log.h"
#include "platform/settings/settings.h"

namespace brimwell {

// ---- Main panel and mode panels ----------------------------------------------------------------

void home::mode() {
    show("home_panel", false);
    show("mode_panel", true);
    show("p1", false);
    show("p2", false);
}

void home::world1() {
    mode_no = 1;
    show("home_panel", false);
    show("mode_panel", false);
    show("level_panel1", true);
}

void home::world2() {
    if (has_look("w2", kW2Unlocked)) {
        mode_no = 2;
        show("home_panel", false);
        show("mode_panel", false);
        show("level_panel_world_1", true);
    } else {
        show("p1", true);
        show("p2", false);
    }
}

void home::world3() {
    if (has_look("w3", kW3Unlocked)) {
        mode_no = 3;
        show("home_panel", false);
        show("level_panel_world1_1", true);
        show("mode_panel_2", false);
    } else {
        show("p3", true);
        show("p4", false);
        show("p5", false);
    }
}

void home::world4() {
    if (has_look("w4", kW4Unlocked)) {
        mode_no = 4;
        show("home_panel", false);
        show("level_panel_world1s_1", true);
        show("mode_panel_2", false);
    } else {
        show("p3", false);
        show("p4", true);
        show("p5", false);
    }
}

void home::next_mode2() {
    show("mode_panel", false);
    show("p1", false);
    show("p2", false);
    show("mode_panel_2", true);
}

void home::back_button_panel2() {
    for (const char* name : {"p3", "p4", "p5", "mode_panel_2"})
        show(name, false);
    show("mode_panel", true);
}

void home::back_button() {
    banner(true);
    show("level_panel1", false);
    show("help_panel", false);
    show("home_panel", true);
    show("level_panel_world_1", false);
    show("mode_panel", false);
}

void home::back_button1() {
    show("level_panel_world_1", false);
    show("level_panel1", false);
    show("mode_panel", true);
}

void home::help() {
    banner(false);
    show("home_panel", false);
    show("help_panel", true);
}

void home::share() {
    const std::string address = store_page_address(settings::current().store.base_url);
    if (address.empty()) {
        log::write("The store page cannot open: the setting store.base_url is empty");
        return;
    }
    engine().open_url(address);
}

void home::score_btn() {
    try {
        is_login = HostBridge::isLogin();
        if (!is_login) {
            HostBridge::onSignInButtonClicked();
            return;
        }
        HostBridge::onShowLeaderboardsRequested();
    } catch (const HostError& e) {
        log::write(std::string("Error leaderboard: ") + e.what());
    }
}

void home::privacy_open() {
    banner(false);
    if (GameObject* privacy = privacy_policy_prompt.get()) privacy->set_active(true);
}

void home::privacy_close() {
    banner(true);
    if (GameObject* privacy = privacy_policy_prompt.get()) privacy->set_active(false);
}

// ---- Level pages -------------------------------------------------------------------------------

void home::page(std::string_view from, std::string_view to) {
    show(from, false);
    show(to, true);
}

void home::forward_to(std::string_view to) {
    if (const PageStep* step = step_back_from(to)) page(step->back_to, step->shown);
}

void home::back_from(std::string_view from) {
    if (const PageStep* step = step_back_from(from)) page(step->shown, step->back_to);
}

void home::next_level() {
    forward_to("level_panel1_1");
}
void home::next_level1() {
    forward_to("level_panel1_2");
}
void home::next2() {
    forward_to("level_panel1_3");
}
void home::back_level() {
    back_from("level_panel1_1");
}
void home::back_level1() {
    back_from("level_panel1_2");
}
void home::back2() {
    back_from("level_panel1_3");
}
void home::next_btn_w2() {
    forward_to("level_panel_world_2");
}
void home::next_button_w2() {
    forward_to("level_panel_world_3");
}
void home::next_button_w3() {
    forward_to("level_panel_world_4");
}
void home::back_button_w2() {
    back_from("level_panel_world_2");
}
void home::back_button_w3() {
    back_from("level_panel_world_3");
}
void home::back_button_w4() {
    back_from("level_panel_world_4");
}

void home::turn_page(std::string_view pages, int from, int step) {
    const std::string here = std::string(pages) + std::to_string(from);
    if (step < 0) {
        back_from(here);  // back from the first page is the second mode panel
    } else if (const PageStep* next = step_back_to(here)) {
        page(here, next->shown);  // no page after the last
    }
}

// ---- The back key ------------------------------------------------------------------------------

void home::back_key() {
    const Registry& registry = engine().registry();
    // The main panel opens the exit prompt; a second press, while the prompt is up, closes it.
    if (panels_.shown("home_panel")) {
        banner(false);
        app_prompt::set(registry, app_prompt::kShowPrompt, true);
        show("home_panel", false);
        return;
    }
    if (app_prompt::get(registry, app_prompt::kShowPrompt)) {
        app_prompt::set(registry, app_prompt::kShowPrompt, false);
        show("home_panel", true);
        return;
    }
    // One step per press: the first shown panel of the chain goes back, and nothing more.
    for (const PageStep& step : kPageGraph) {
        if (!panels_.shown(step.shown)) continue;
        if (step.banner) banner(true);
        show(step.back_to, true);
        show(step.shown, false);
        return;
    }
}

}  // namespace brimwell
