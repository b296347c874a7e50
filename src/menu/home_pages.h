// The home menu's page graph: each panel the back key steps back from, the panel it steps back
// to, and whether that step shows the banner again. The level pages of the four modes stand in
// it in their order, each stepping back to the page before it and the first to its mode panel,
// so the rows are also the pages' next and back steps. The menu's controller derives from it
// the back key's chain, every next and back operation of the level pages, and the long modes'
// pages it finds and hides at set-up.
#pragma once

#include <array>
#include <string_view>

namespace brimwell {

struct PageStep {
    const char* shown;
    const char* back_to;
    bool banner = false;  // the step also shows the banner again
};

// In the order the back key checks them. Each row steps back to a panel checked before it, so
// that a press can only ever go one step back.
inline constexpr std::array<PageStep, 25> kPageGraph = {{
    {"help_panel", "home_panel", true},
    {"mode_panel", "home_panel"},
    {"level_panel1", "mode_panel"},
    {"level_panel1_1", "level_panel1"},
    {"level_panel1_2", "level_panel1_1"},
    {"level_panel1_3", "level_panel1_2"},
    {"level_panel_world_1", "mode_panel"},
    {"level_panel_world_2", "level_panel_world_1"},
    {"level_panel_world_3", "level_panel_world_2"},
    {"level_panel_world_4", "level_panel_world_3"},
    {"mode_panel_2", "mode_panel"},
    {"level_panel_world1_1", "mode_panel_2"},
    {"level_panel_world1_2", "level_panel_world1_1"},
    {"level_panel_world1_3", "level_panel_world1_2"},
    {"level_panel_world1_4", "level_panel_world1_3"},
    {"level_panel_world1_6", "level_panel_world1_4"},
    {"level_panel_world1_7", "level_panel_world1_6"},
    {"level_panel_world1_8", "level_panel_world1_7"},
    {"level_panel_world1s_1", "mode_panel_2"},
    {"level_panel_world1s_2", "level_panel_world1s_1"},
    {"level_panel_world1s_3", "level_panel_world1s_2"},
    {"level_panel_world1s_4", "level_panel_world1s_3"},
    {"level_panel_world1s_6", "level_panel_world1s_4"},
    {"level_panel_world1s_7", "level_panel_world1s_6"},
    {"level_panel_world1s_8", "level_panel_world1s_7"},
}};

// The row that steps back from `page`; nullptr when the back key has no step from it.
inline const PageStep* step_back_from(std::string_view page) {
    for (const PageStep& step : kPageGraph) {
        if (page == step.shown) return &step;
    }
    return nullptr;
}

// The row of the page after `page`: the one that steps back to it. nullptr after a mode's last
// page. Meant for level pages; a mode panel has a row for each mode it opens.
inline const PageStep* step_back_to(std::string_view page) {
    for (const PageStep& step : kPageGraph) {
        if (page == step.back_to) return &step;
    }
    return nullptr;
}

}  // namespace brimwell
