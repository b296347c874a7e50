#include "menu/home_pages.h"

namespace brimwell::home_pages {
namespace {

// The main panel; the first mode panel and the pages of modes 1 and 2 (their first pages go
// back to it), the help panel; the purchase prompts, the mode buttons and the coin labels; the
// later pages of mode 2 and the second mode panel; the pages of the timed mode and of the
// sugar-limited mode, which have no page 5.
constexpr Entry kEntries[] = {
    {"home_panel", SetUp::Kept},
    {"mode_panel", SetUp::HiddenAtEnd, "home_panel"},
    {"level_panel1", SetUp::HiddenAtEnd, "mode_panel"},
    {"level_panel1_1", SetUp::HiddenAtEnd, "level_panel1", "next_level", "back_level"},
    {"level_panel1_2", SetUp::HiddenAtEnd, "level_panel1_1", "next_level1", "back_level1"},
    {"level_panel1_3", SetUp::HiddenAtEnd, "level_panel1_2", "next2", "back2"},
    {"level_panel_world_1", SetUp::HiddenAtEnd, "mode_panel"},
    {"help_panel", SetUp::HiddenAtEnd, "home_panel", "", "", true},
    {"p1", SetUp::HiddenAtEnd},
    {"p2", SetUp::HiddenAtEnd},
    {"p3", SetUp::HiddenAtEnd},
    {"p4", SetUp::HiddenAtEnd},
    {"p5", SetUp::HiddenAtEnd},
    {"w2", SetUp::Kept},
    {"w3", SetUp::Kept},
    {"w4", SetUp::Kept},
    {"total_coins", SetUp::Kept},
    {"total_coins1", SetUp::Kept},
    {"level_panel_world_2", SetUp::HiddenAtOnce, "level_panel_world_1", "next_btn_w2",
     "back_button_w2"},
    {"level_panel_world_3", SetUp::HiddenAtOnce, "level_panel_world_2", "next_button_w2",
     "back_button_w3"},
    {"level_panel_world_4", SetUp::HiddenAtOnce, "level_panel_world_3", "next_button_w3",
     "back_button_w4"},
    {"mode_panel_2", SetUp::HiddenAtOnce, "mode_panel"},
    {"level_panel_world1_1", SetUp::HiddenLate, "mode_panel_2", "", "back_button_w1_1"},
    {"level_panel_world1_2", SetUp::HiddenLate, "level_panel_world1_1", "next_button_w1_1",
     "back_button_w1_2"},
    {"level_panel_world1_3", SetUp::HiddenLate, "level_panel_world1_2", "next_button_w1_2",
     "back_button_w1_3"},
    {"level_panel_world1_4", SetUp::HiddenLate, "level_panel_world1_3", "next_button_w1_3",
     "back_button_w1_4"},
    {"level_panel_world1_6", SetUp::HiddenLate, "level_panel_world1_4", "next_button_w1_4",
     "back_button_w1_6"},
    {"level_panel_world1_7", SetUp::HiddenLate, "level_panel_world1_6", "next_button_w1_6",
     "back_button_w1_7"},
    {"level_panel_world1_8", SetUp::HiddenLate, "level_panel_world1_7", "next_button_w1_7",
     "back_button_w1_8"},
    {"level_panel_world1s_1", SetUp::HiddenLate, "mode_panel_2", "", "back_button_ws1_1"},
    {"level_panel_world1s_2", SetUp::HiddenLate, "level_panel_world1s_1", "next_button_ws1_1",
     "back_button_ws1_2"},
    {"level_panel_world1s_3", SetUp::HiddenLate, "level_panel_world1s_2", "next_button_ws1_2",
     "back_button_ws1_3"},
    {"level_panel_world1s_4", SetUp::HiddenLate, "level_panel_world1s_3", "next_button_ws1_3",
     "back_button_ws1_4"},
    {"level_panel_world1s_6", SetUp::HiddenLate, "level_panel_world1s_4", "next_button_ws1_4",
     "back_button_ws1_6"},
    {"level_panel_world1s_7", SetUp::HiddenLate, "level_panel_world1s_6", "next_button_ws1_6",
     "back_button_ws1_7"},
    {"level_panel_world1s_8", SetUp::HiddenLate, "level_panel_world1s_7", "next_button_ws1_7",
     "back_button_ws1_8"},
};

}  // namespace

std::span<const Entry> entries() {
    return kEntries;
}

}  // namespace brimwell::home_pages
