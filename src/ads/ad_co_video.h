// AdCoVideoAdCalling: the reward button's script. Its button asks the ad engine for a rewarded
// video; the buttons are shown while the engine allows them; when a video earned its reward it
// opens the reward prompt in the player's language with the amount (50 at home, 1 in a level),
// and the prompt's confirm button credits it as coins ("Total_money") or gems ("Total_gem").
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace brimwell {

class GameObject;
class Registry;

class AdCoVideoAdCalling : public Component {
  public:
    // The reward buttons may be shown; the engine sets it every frame.
    static inline bool is_reward_btn = false;

    Handle<GameObject> AdCoButton;
    Handle<GameObject> AdCoButton_exit;  // optional
    Handle<GameObject> VideoAddCongoPrompt;
    Handle<GameObject> homeCoinsLbl;
    // The pending reward's amount.
    std::int32_t amountForVideo = 0;

    // The reward button: a rewarded video from the current engine.
    void onVideoAddCalling();
    // The prompt's confirm: the amount as coins (and the coin counter refreshed) / as gems.
    void videoOkyBtn();
    void videoOkyBtn1();

  protected:
    void start() override;
    void update() override;

  private:
    void open_prompt();
    void set_label(const char* path, const std::string& text) const;
};

void register_ad_co_video(Registry& registry);

}  // namespace brimwell
