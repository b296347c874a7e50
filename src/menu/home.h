// The home menu controller, the script of the scene "home". When the menu starts it creates the
// missing progress keys, shows the coin balance, gives each bought mode's button its unlocked
// look and leaves only the main panel shown. Its operations, bound to the menu's buttons, move
// between the main panel, the two mode panels, the level pages of the four modes, the help and
// the privacy panel, buy modes, and open the store page and the leaderboard. Every frame it
// turns the back key into one step back. Level scenes read its mode number: which of the four
// play modes the player chose.
//
// Start order: the controller does its set-up in its start call, and the home scene places its
// object before "UI Root", so it starts before any level button and hides the level pages
// first; their buttons set up when a page is first shown. On a fresh install the mode-1 list
// "key" is therefore still missing when coins are seeded, and the starting balance is 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "menu/panel_set.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "progress/current_level.h"

namespace brimwell {

class GameObject;
class Registry;
class UiLabel;

class home : public Component {
  public:
    // 0 none chosen (reset at every home-scene start), 1 and 2 the free-form modes, 3 the
    // timed mode, 4 the sugar-limited mode. The value itself is kept with the rest of where
    // play stands, so that level scenes read it without the menu.
    static inline std::int32_t& mode_no = CurrentLevel::mode_no;

    // The purchase marks of modes 2, 3 and 4 as read at start (1: bought).
    std::int32_t getunlock = 0;
    std::int32_t getunlock1 = 0;
    std::int32_t getunlock2 = 0;
    // The coin balance as shown on the coin labels.
    std::int32_t coin_count = 0;
    // Coin seeding's count of open mode-1 levels.
    std::int32_t count_one = 0;
    // The label of "total_coins".
    Handle<UiLabel> coin_count_label;
    // The host's answer to "is a player signed in", asked by the leaderboard button.
    bool is_login = false;
    // The privacy panel (a scene setting).
    Handle<GameObject> privacy_policy_prompt;

    // ---- Main panel and mode panels ----------------------------------------------------------
    void mode();
    void world1();
    void world2();
    void world3();
    void world4();
    void next_mode2();
    void back_button_panel2();
    void back_button();
    void back_button1();
    void help();
    void share();
    void score_btn();
    void privacy_open();
    void privacy_close();

    // ---- Level pages -------------------------------------------------------------------------
    // A page turn: hides one panel and shows another. The page buttons' operations
    // ("next_level", "back_button_w1_8", ...) are page turns that the page table names
    // (menu/home_pages.h); they are registered from it.
    void page(std::string_view from, std::string_view to);

    // ---- Buying modes ------------------------------------------------------------------------
    void lock_button();
    void cancel();
    void cancel1();
    void unlock_button();
    void unlock_button1();
    void unlock_button2();

    // The looks of the mode buttons. For mode 2 the names run against their words: the sprite
    // named "sweet_sugar_locked" is the unlocked look.
    static constexpr std::string_view kW2Unlocked = "sweet_sugar_locked";
    static constexpr std::string_view kW2Locked = "sweet_sugar_unlocked";
    static constexpr std::string_view kW3Unlocked = "time_attack_sugar";
    static constexpr std::string_view kW3Locked = "time_attack_sugar_locked";
    static constexpr std::string_view kW4Unlocked = "save_the_sugar";
    static constexpr std::string_view kW4Locked = "save_the_sugar_locked";

    // The shown objects found at start, by name (for tests).
    const PanelSet& panels() const { return panels_; }

  protected:
    void start() override;
    void update() override;

  private:
    struct Purchase;
    static const Purchase kMode2, kTimed, kSugar;

    void find_objects();
    void show_balance(std::int32_t coins);
    void set_look(std::string_view button, std::string_view sprite);
    bool has_look(std::string_view button, std::string_view sprite) const;
    void open_mode(std::int32_t mode, std::string_view mode_panel, std::string_view first_page);
    void buy(const Purchase& p);
    void open_bought(const Purchase& p);
    void press_mode_button(const Purchase& p);
    void back_key();
    void banner(bool shown);
    void show(std::string_view name, bool shown) { panels_.show(name, shown); }

    PanelSet panels_;
};

// Registers `home` with its fields and every operation of its buttons.
void register_home(Registry& registry);

}  // namespace brimwell
