// The buttons of modes 2, 3 and 4, and buying those modes with coins. A mode button opens the
// mode's first page once it shows its unlocked look, and before that the mode's unlock
// prompt; a purchase takes the price, stores the mark, gives the button its unlocked look and
// opens the mode's first page at once.
#include <array>

#include "menu/home.h"
#include "platform/store/pref_store.h"

namespace brimwell {

struct home::Purchase {
    std::int32_t mode;
    std::int32_t price;
    const char* mark;                    // purchase mark set to 1
    const char* button;                  // mode button given its unlocked look
    std::string_view look;               // that look
    std::array<const char*, 2> unlock;   // unlock prompts hidden when the coins are too few
    const char* short_of_coins;          // shown when the coins are too few
    std::array<const char*, 3> prompts;  // hidden after a purchase
    const char* mode_panel;              // hidden after a purchase, with "home_panel"
    const char* first_page;              // shown after a purchase
    // The prompt the mode button opens while it shows its locked look; it hides the others of
    // `prompts`.
    const char* locked_prompt;
};

const home::Purchase home::kMode2{2,
                                  125,
                                  "unlock",
                                  "w2",
                                  kW2Unlocked,
                                  {"p1", nullptr},
                                  "p2",
                                  {"p1", "p2", nullptr},
                                  "mode_panel",
                                  "level_panel_world_1",
                                  "p1"};
const home::Purchase home::kTimed{3,
                                  200,
                                  "unlock1",
                                  "w3",
                                  kW3Unlocked,
                                  {"p3", "p4"},
                                  "p5",
                                  {"p3", "p4", "p5"},
                                  "mode_panel_2",
                                  "level_panel_world1_1",
                                  "p3"};
const home::Purchase home::kSugar{4,
                                  250,
                                  "unlock2",
                                  "w4",
                                  kW4Unlocked,
                                  {"p3", "p4"},
                                  "p5",
                                  {"p3", "p4", "p5"},
                                  "mode_panel_2",
                                  "level_panel_world1s_1",
                                  "p4"};

void home::world2() {
    press_mode_button(kMode2);
}
void home::world3() {
    press_mode_button(kTimed);
}
void home::world4() {
    press_mode_button(kSugar);
}

void home::press_mode_button(const Purchase& p) {
    if (has_look(p.button, p.look)) {
        open_mode(p.mode, p.mode_panel, p.first_page);
        return;
    }
    for (const char* name : p.prompts) {
        if (name != nullptr) show(name, std::string_view(name) == p.locked_prompt);
    }
}

void home::lock_button() {
    show("p1", true);
}

void home::cancel() {
    show("p1", false);
    show("p2", false);
}

void home::cancel1() {
    for (const char* name : {"p3", "p4", "p5"})
        show(name, false);
}

void home::unlock_button() {
    buy(kMode2);
}
void home::unlock_button1() {
    buy(kTimed);
}
void home::unlock_button2() {
    buy(kSugar);
}

void home::buy(const Purchase& p) {
    coin_count = prefs::get_int("starkey");
    // A mode already bought is never paid for twice ("p1" can be opened whatever the state):
    // it just opens.
    if (prefs::get_int(p.mark) == 1) {
        open_bought(p);
        return;
    }
    if (coin_count < p.price) {
        for (const char* name : p.unlock) {
            if (name != nullptr) show(name, false);
        }
        show(p.short_of_coins, true);
        return;
    }
    coin_count -= p.price;  // exactly the price is enough and leaves 0
    show_balance(coin_count);
    {
        // The coins paid and the mode bought land together: a kill between them loses neither.
        prefs::Batch batch;
        prefs::set_int("starkey", coin_count);
        prefs::set_int(p.mark, 1);
    }
    open_bought(p);
}

void home::open_bought(const Purchase& p) {
    set_look(p.button, p.look);
    for (const char* name : p.prompts) {
        if (name != nullptr) show(name, false);
    }
    open_mode(p.mode, p.mode_panel, p.first_page);
}

}  // namespace brimwell
