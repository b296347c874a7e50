// The home menu's moves between panels: the main and mode panels, the level pages of the four
// modes, help and privacy, and the back key's chain of steps.
#include "menu/app_prompt_flags.h"
#include "menu/home.h"
#include "menu/home_pages.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/host/host_activity.h"
#include "platform/host/host_bridge.h"
#include "platform/host/store_page.h"
#include "platform/log/log.h"

namespace brimwell {

// ---- Main panel and mode panels ----------------------------------------------------------------

void home::mode() {
    show("home_panel", false);
    show("mode_panel", true);
    show("p1", false);
    show("p2", false);
}

void home::world1() {
    open_mode(1, "mode_panel", "level_panel1");
}

void home::open_mode(std::int32_t mode, std::string_view mode_panel, std::string_view first_page) {
    mode_no = mode;
    show("home_panel", false);
    show(mode_panel, false);
    show(first_page, true);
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
    open_store_page(engine());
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
    // One step per press: the first shown page of the table steps back, and nothing more.
    for (const home_pages::Entry& e : home_pages::entries()) {
        if (e.back_to.empty() || !panels_.shown(e.name)) continue;
        if (e.banner) banner(true);
        show(e.back_to, true);
        show(e.name, false);
        return;
    }
}

}  // namespace brimwell
