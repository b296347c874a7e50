// The ad engine: the one object through which the game shows advertising (a banner on the
// menu screens, an interstitial after a won level, a rewarded video on request). Each scene
// that shows or hides ads holds an engine object; the newest one is the current engine.
//
// This build has no ad network behind it yet: the operations keep their promises to the game
// (safe at any time, never blocking, never throwing) and raise the notifications for what they
// find, but every network counts as not ready, so a request ends, silently, at the first
// network it asks, and no ad is ever shown.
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
    // The order in which each kind tries its networks; empty until scene start.
    std::vector<std::int32_t> bannerPriority, fulladPriority, videoadPriority;
    // Where the running interstitial and rewarded requests are in their lists, and the network
    // each has chosen.
    std::int32_t fullAdPriorityIndex = 0, videoAdPriorityIndex = 0;
    std::int32_t fullAdId = 3, rewardAdId = 3;
    // The interstitial's form, as the ad service sets it: 1 an interstitial, 2 its video form
    // (a rewarded placement without reward), anything else none.
    std::int32_t fulladType = 1;
    // A banner is wanted.
    bool is_banner = false;
    // The running rewarded request earns a reward when it completes.
    bool rewardedAd = false;

    // Takes the banner off the screen and forgets that one is wanted.
    void HideAds();
    // Asks the current banner network for a banner and remembers that one is wanted; nothing
    // while no banner network is listed.
    void UnHideAds();
    // One attempt at an interstitial: nothing without internet, else OnInterLoadingAd and a
    // request in the ad service's form.
    void fullAd();
    // A rewarded video: OnSorryPrompt without internet; nothing while no rewarded network is
    // listed; else OnLoadingAd and a request that earns the reward.
    void videoAd();

  protected:
    void awake() override;
    void start() override;

  private:
    // Whether network `id` is initialised; no network is linked into this build.
    bool network_ready(std::int32_t id) const;
    // Asks the chosen network for an interstitial / a rewarded video; a network that is not
    // ready ends the attempt there.
    void request_interstitial();
    void request_video();
    // The interstitial's video form: the rewarded chain with the reward off.
    void interstitial_video();
};

void register_ads_components(class Registry& registry);

}  // namespace brimwell
