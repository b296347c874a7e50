// The owner of the three ad prompts: the waiting prompt of a rewarded video, the waiting
// prompt of an interstitial and the sorry prompt for no video. It opens and closes them on the
// ad engine's five notifications, for as long as its object is active, and its object outlives
// the scene it came with.
#pragma once

#include <array>

#include "ads/notification.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace brimwell {

class AdLoading : public Component {
  public:
    // The first prompt owner created; a later one leaves it in place.
    static inline Handle<AdLoading> instance;

    // The waiting prompt of the rewarded video (and of the interstitial's video form).
    Handle<GameObject> LoadingPrompt;
    // No video is available; its OK button calls SorryOk.
    Handle<GameObject> SorryPrompt;
    // The waiting prompt of the interstitial.
    Handle<GameObject> InterLoadingPrompt;

    void EnableAdPrompt();        // OnLoadingAd
    void DisableAdPrompt();       // OnAdLoaded
    void EnableSorryPrompt();     // OnSorryPrompt
    void SorryOk();               // the sorry prompt's OK button
    void EnableInterAdPrompt();   // OnInterLoadingAd, only with internet
    void DisableInterAdPrompt();  // OnInterAdLoaded

  protected:
    void start() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

  private:
    void unsubscribe();

    // The five handlers' places in the notifications while subscribed (0: not subscribed).
    std::array<Notification::Token, 5> tokens_{};
};

class Registry;

void register_ad_loading(Registry& registry);

}  // namespace brimwell
