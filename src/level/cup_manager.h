// The level session controller: the spine of every level scene. At scene start it sets the
// session flags that the emitter, the cups and the line drawing obey, finds the level's panels,
// buttons and labels, hides the banner and asks the host whether the player is signed in.
// Every frame it watches the flags and starts the level's end. Its operations are the level
// buttons': pause, resume, replay, menu, next level, and the skip.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"
#include "progress/play_modes.h"

namespace brimwell {

class Camera;
class GameObject;
class UiLabel;
class UiProgressBar;

class cup_manager : public Component {
  public:
    // ---- Session flags: one copy for the program, kept across scene loads ------------------
    // Cups of the scene not yet full.
    static inline std::int32_t cupCount = 0;
    // True while the player may draw lines.
    static inline bool stop_line = false;
    // Grains left of the sugar budget (the sugar-limited mode).
    static inline std::int32_t sugar_count = 0;
    // True while poured grains count against the budget.
    static inline bool sugar_s = false;
    // The emitter poured a counted grain the controller has not taken into account yet.
    static inline bool slider_bool = false;
    // The emitter asks for the countdown to start (its tutorial was confirmed).
    static inline bool start_time_1st_level = false;
    // True while the emitter may pour.
    static inline bool stop_sugar = false;

    // ---- Scene objects found at set-up --------------------------------------------------------
    Handle<GameObject> pause_panel, level_over_panel, pause_btn, next_level_b, total_star,
        sorry_panel, coin_label_lc, skip_btn, text, resume_btn, replay_btn, home_btn, min_l, sec_l;
    Handle<UiLabel> total_star_label, coin_label;
    Handle<GameObject> skip_panel, five_star;
    // The skip's price label under the skip button; it hides and moves with the button.
    Handle<GameObject> skip_price;

    // The number of the level about to be loaded.
    std::int32_t a = 0;
    // The win watch is armed.
    bool flag = false;
    // The unlock lists of modes 1 to 4, as last read.
    std::vector<std::int32_t> arr11 = std::vector<std::int32_t>(kPlayModes[0].levels, 0);
    std::vector<std::int32_t> arr22 = std::vector<std::int32_t>(kPlayModes[1].levels, 0);
    std::vector<std::int32_t> arr33 = std::vector<std::int32_t>(kPlayModes[2].levels, 0);
    std::vector<std::int32_t> arr44 = std::vector<std::int32_t>(kPlayModes[3].levels, 0);
    // The coins, as last read from "starkey".
    std::int32_t get_key = 0;
    // The clock of the timed mode: seconds and minutes.
    std::int32_t time_counter_sec = 0;
    std::int32_t time_counter = 0;
    // The share of the sugar bar one grain takes.
    float slider_var = 0;
    Handle<GameObject> ss1, ss2, ss3, ss4, ss5;
    Handle<UiProgressBar> gpos1;
    // The level's end has not been shown yet; the won and failed sequences each clear it first,
    // so only one of them ever acts.
    bool set_prompt = true;
    std::string leaderboardname = "Best Score";
    // The player is signed in, as the host said at set-up.
    bool is_login = false;
    std::vector<Camera*> cam;

    // ---- Button operations --------------------------------------------------------------------
    void pause();
    void resume();
    void replay();
    void replay1();
    void menu();
    void next_level();
    void skip();
    void ok_buy_btn();
    void cancel();

    // ---- Timed sequences ----------------------------------------------------------------------
    Routine gameEnd();
    Routine star_ienum();
    Routine level_failed_ienum();
    Routine set_counter_sec();
    Routine set_counter();
    Routine sugar_slider();

    // Switches root motion off on every animation controller and fits the scene's cameras.
    void setUI();
    // The timed mode's clock for the current level, and the start of its countdown.
    void set_time_fn();
    // The sugar-limited mode's budget for the current level, and the bar's step.
    void set_sugar_fn();

  protected:
    void start() override;
    void update() override;

  private:
    void find_scene_objects();
    void set_up_scene_objects();
    // arr11..arr44 in the order of the mode table.
    std::array<std::vector<std::int32_t>*, kPlayModes.size()> unlock_lists();
    void read_unlock_lists();
    std::vector<std::int32_t>* current_list();
    void unlock_next_level();
    void load_level(std::int32_t n);
    // True when the game has the scene of the mode's level n; otherwise logs that `what` is
    // refused for want of it.
    bool has_level_scene(std::int32_t n, std::string_view what) const;
    void show_skip(bool on);
    void place_skip(float x, float y);
    // Ends the timed mode's countdown.
    void stop_clock();
    // Shows or hides a scene object; moves one within its parent.
    static void show(const Handle<GameObject>& o, bool on);
    static void place(const Handle<GameObject>& o, Vec3 local);
};

class Registry;

void register_cup_manager(Registry& registry);

}  // namespace brimwell
