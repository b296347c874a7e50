/*
 * Turns a finished rewarded video into coins or gems. update polls the class-wide flag
 * AdEngine::startappReward, clears it and opens the prompt, which sets amountForVideo. That field
 * carries the pending reward until a confirm button adds it to the stored balance and sets it back
 * to 0. Scene objects are reached through handles that may be empty, so a missing one skips its
 * step.
 */
#include "ads/ad_co_video.h"

#include <string>

#include "ads/ad_engine.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/registry.h"
#include "platform/store/pref_store.h"
#include "platform/ui/label.h"

namespace brimwell {
namespace {

// One language's row. The value must equal the stored preference exactly, so its spelling is part
// of the saved data; the comments beside the other fields give the label each text goes to.
struct PromptTexts {
    const char* value;
    const char* received;  // "videoBg/lbl_2"
    const char* rewards;   // "videoBg/lbl"
    const char* claim;     // "videoBg/okBtn/Label"
};

// The prompt's texts by the preference "language_select".
constexpr PromptTexts kTexts[] = {
    {"english", "You have received", "Rewards!", "Claim"},
    {"france", "Vous avez reçu", "Récompenses!", "revendication"},
    {"german", "Du hast erhalten", "Belohnt!", "Anspruch"},
    {"italian", "Hai ricevuto", "Premi!", "Richiesta"},
    {"japenese", "あなたは受け取った", "報酬！", "請求"},
    {"korean", "당신은 받았습니다", "보상!", "청구"},
    {"portuguese", "Você recebeu", "Recompensas!", "reivindicação"},
    {"russian", "Вы получили", "Награды!", "Запрос"},
    {"spanish", "Has recibido", "recompensas!", "Reclamación"},
};

// An unset handle, or one whose object is gone, is skipped, so callers need no check of their own.
void show(const Handle<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->set_active(on);
}

}  // namespace

void AdCoVideoAdCalling::start() {
    show(VideoAddCongoPrompt, false);
    // The counter of video coins starts right, not at the scene's placeholder.
    if (GameObject* o = homeCoinsLbl.get()) {
        if (auto* label = o->get_component<UiLabel>())
            label->set_text(std::to_string(prefs::get_int("Total_money")));
    }
}

// The flag is cleared before the prompt opens, so one reward opens it once and not again on the
// next frame.
void AdCoVideoAdCalling::update() {
    show(AdCoButton, is_reward_btn);
    show(AdCoButton_exit, is_reward_btn);
    if (AdEngine::startappReward) {
        AdEngine::startappReward = false;
        open_prompt();
    }
}

void AdCoVideoAdCalling::onVideoAddCalling() {
    if (AdEngine* ads = AdEngine::_instance.get()) ads->videoAd();
}

// Does nothing if the prompt, the child at the path or its label is absent.
void AdCoVideoAdCalling::set_label(const char* path, const std::string& text) const {
    GameObject* prompt = VideoAddCongoPrompt.get();
    GameObject* o = prompt != nullptr ? prompt->find_path(path) : nullptr;
    if (o == nullptr) return;
    if (auto* label = o->get_component<UiLabel>()) label->set_text(text);
}

// A language with no row in kTexts leaves the three texts as they were; the amount is set either
// way.
void AdCoVideoAdCalling::open_prompt() {
    show(VideoAddCongoPrompt, true);
    const std::string language = prefs::get_text("language_select");
    for (const PromptTexts& t : kTexts) {
        if (language != t.value) continue;
        set_label("videoBg/lbl_2", t.received);
        set_label("videoBg/lbl", t.rewards);
        set_label("videoBg/okBtn/Label", t.claim);
    }
    // The amount is fixed when the prompt opens, and the confirm credits this value without
    // looking at the scene again.
    amountForVideo = engine().scene_name() == "home" ? 50 : 1;
    set_label("videoBg/videoAmount", std::to_string(amountForVideo));
}

// Stores the new balance, then shows it: 120 coins and a reward of 50 give 170 in both the
// preference and the counter.
void AdCoVideoAdCalling::videoOkyBtn() {
    // The balance stops at the largest 32-bit value rather than wrapping negative.
    const std::int32_t total = saturating_add(prefs::get_int("Total_money"), amountForVideo);
    prefs::set_int("Total_money", total);
    if (GameObject* o = homeCoinsLbl.get()) {
        if (auto* label = o->get_component<UiLabel>()) label->set_text(std::to_string(total));
    }
    // With the amount back at 0, a second press before the prompt opens again adds nothing.
    amountForVideo = 0;
    show(VideoAddCongoPrompt, false);
}

// The same credit to the gem balance; no counter on screen is refreshed here.
void AdCoVideoAdCalling::videoOkyBtn1() {
    prefs::set_int("Total_gem", saturating_add(prefs::get_int("Total_gem"), amountForVideo));
    amountForVideo = 0;
    show(VideoAddCongoPrompt, false);
}

// The quoted names are what scene data refers to, so renaming one here means changing the data
// too.
void register_ad_co_video(Registry& r) {
    r.add<AdCoVideoAdCalling>("AdCoVideoAdCalling")
        .field("AdCoButton", &AdCoVideoAdCalling::AdCoButton)
        .field("AdCoButton_exit", &AdCoVideoAdCalling::AdCoButton_exit)
        .field("VideoAddCongoPrompt", &AdCoVideoAdCalling::VideoAddCongoPrompt)
        .field("homeCoinsLbl", &AdCoVideoAdCalling::homeCoinsLbl)
        .field("amountForVideo", &AdCoVideoAdCalling::amountForVideo)
        .op("onVideoAddCalling", &AdCoVideoAdCalling::onVideoAddCalling)
        .op("videoOkyBtn", &AdCoVideoAdCalling::videoOkyBtn)
        .op("videoOkyBtn1", &AdCoVideoAdCalling::videoOkyBtn1);
    r.value("AdCoVideoAdCalling.is_reward_btn", &AdCoVideoAdCalling::is_reward_btn);
}

}  // namespace brimwell
