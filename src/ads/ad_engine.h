// The ad engine: the one object through which the game shows advertising (a banner on the
// menu screens, an interstitial after a won level, a rewarded video on request). Each scene
// that shows or hides ads holds an engine object; the newest one is the current engine.
//
// This build has no ad network behind it yet: the operations keep their promises to the game
// (safe at any time, never blocking, never throwing) and raise the notifications for what they
// find, but every network counts as not ready, so no ad is ever shown.
#pragma once

#include <cstdint>
#include <vector>

#include "ads/notification.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace brimwell {

class AdEngine : public Component {
  public:
    // The current engine: each engine object stores itself here when it is created.
    static inline Handle<AdEngine> _instance;

    // An interstitial request starts (with internet).
    static inline Notification OnInterLoadingAd;
    // An interstitial is about to be shown, or every network of its chain failed.
    static inline Notification OnInterAdLoaded;
    // A rewarded-video request starts.
    static inline Notification OnLoadingAd;
    // A rewarded video is about to be shown, or every network of its chain failed.
    static inline Notification OnAdLoaded;
    // A rewarded video was asked for without internet, or every network of its chain failed.
    static inline Notification OnSorryPrompt;

    // The networks each ad kind may use (3 = network U, 4 = network A, 6 = network F).
    std::vector<std::int32_t> BannersdkArray{3};
    std::vector<std::int32_t> FullsdkArray{3, 4, 6};
    std::vector<std::int32_t> RewardedsdkArray{3, 4, 6};
    // The order in which each kind tries its networks; set at scene start.
    std::vector<std::int32_t> bannerPriority, fulladPriority, videoadPriority;
    // A banner is wanted.
    bool is_banner = false;
    // The running rewarded request earns a reward when it completes.
    bool rewardedAd = false;

    // Takes the banner off the screen and forgets that one is wanted.
    void HideAds();
    // Asks the current banner network for a banner and remembers that one is wanted; nothing
    // while no banner network is listed.
    void UnHideAds();
    // One attempt at an interstitial (nothing without internet).
    void fullAd();
    // A rewarded video (the sorry prompt without internet).
    void videoAd();

  protected:
    void awake() override;
    void start() override;

  private:
    // Whether network `id` has an ad of the kind ready; no network is linked into this build.
    bool network_ready(std::int32_t id) const;
};

void register_ads_components(class Registry& registry);

}  // namespace brimwell
