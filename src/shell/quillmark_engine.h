// The app controller of the start-up scene: asks the host about sign-in, has the splash view
// removed, holds a first-time player on the privacy notice, then opens the home menu. It lives
// for the whole run with the prompts it owns: the exit prompt, the five-star rate-us panel in
// it, and the feedback form for low ratings.
//
// The prompts hang under a "UI Root" of their own that survives scene loads with the
// controller. That root is shown only while the privacy notice or the exit prompt is, so that
// the scenes the player goes to find their own "UI Root" by name, not this one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

namespace brimwell {

class GameObject;

class quillmark_engine : public Component {
  public:
    // The exit prompt is wanted: the home menu sets it with the back key on its home panel and
    // clears it with the next; the exit prompt's buttons clear it.
    static inline bool is_show_prompt = false;
    // The exit prompt was just closed by one of its buttons; the home menu clears it as it
    // brings its home panel back.
    static inline bool is_active_menu = false;

    // The host's answer to "isLogin" at launch.
    bool is_login = false;
    Handle<GameObject> privacy_policy_prompt;
    Handle<GameObject> Panel_exitPrompt;
    Handle<GameObject> rate_us_Feedback_prompt;
    Handle<GameObject> Panel_rate_us;
    // Stars the player chose; 0 until a star is tapped, then kept for the rest of the run.
    std::int32_t starGiven = 0;

    // The privacy notice's accept button: ads back, the notice done with, the home menu.
    void accept_privacy();
    // The exit prompt's quit button.
    void exit_yesbtn();
    // The exit prompt's stay button; the next GUI pass closes the prompts.
    void exit_noBtn();
    // The exit prompt's rate button.
    void openrateUs_prompt();
    // One of the five stars "1" to "5": lights it and those before it.
    void rateUsStarsTap(GameObject& g);
    // The rate-us panel's confirm button: the hint without a star, the feedback form for 1 to
    // 3 stars, the store page for 4 or 5.
    void rate_Yes_btn(GameObject& g);
    // The rate-us panel's close button.
    void rate_No_btn();
    // The feedback form's close button.
    void feedBack_close();

  protected:
    void awake() override;
    void start() override;
    void on_gui() override;

  private:
    // Waits a second, then has the host remove its splash view.
    Routine Hide();
    // Shows or hides the prompts' own root to match its prompts.
    void sync_prompt_root();
    GameObject* prompt_root() const;
    static void set_shown(const Handle<GameObject>& panel, bool shown);
    bool feedback_shown() const;

    // The controller of the run; a second start-up scene's controller removes itself.
    static inline Handle<quillmark_engine> running_;
};

class Registry;

void register_quillmark_engine(Registry& registry);

}  // namespace brimwell
