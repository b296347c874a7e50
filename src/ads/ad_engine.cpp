#include "ads/ad_engine.h"

#include "ads/ad_prompts.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/net/reachability.h"

namespace brimwell {

void AdEngine::awake() {
    _instance = game_object().get_handle<AdEngine>();
}

void AdEngine::start() {
    bannerPriority = BannersdkArray;
    fulladPriority = FullsdkArray;
    videoadPriority = RewardedsdkArray;
    engine().keep_screen_awake(true);
}

bool AdEngine::network_ready(std::int32_t) const {
    return false;
}

void AdEngine::HideAds() {
    is_banner = false;
    // No network shows a banner in this build, so there is none to take away.
}

void AdEngine::UnHideAds() {
    if (bannerPriority.empty()) return;
    is_banner = true;
    // The banner network shows its banner once it is ready; none is ready in this build.
}

void AdEngine::fullAd() {
    if (!net::internet_reachable()) return;
    OnInterLoadingAd.raise();
    if (fulladPriority.empty()) return;
    if (fulladType == 1) {
        rewardedAd = false;
        fullAdPriorityIndex = 0;
        fullAdId = fulladPriority.front();
        request_interstitial();
    } else if (fulladType == 2) {
        rewardedAd = false;
        interstitial_video();
    }
}

void AdEngine::request_interstitial() {
    // Networks U (3), A (4) and F (6) would load here and answer later; one that is not ready,
    // or an id outside them, ends the attempt, and no further network is tried.
    if (!network_ready(fullAdId)) return;
}

void AdEngine::interstitial_video() {
    if (!net::internet_reachable()) return;
    if (videoadPriority.size() < 2) return;
    rewardedAd = false;
    videoAdPriorityIndex = 0;
    rewardAdId = videoadPriority.front();
    OnLoadingAd.raise();
    request_video();
}

void AdEngine::videoAd() {
    if (!net::internet_reachable()) {
        OnSorryPrompt.raise();
        return;
    }
    if (videoadPriority.empty()) return;
    rewardedAd = true;
    videoAdPriorityIndex = 0;
    rewardAdId = videoadPriority.front();
    OnLoadingAd.raise();
    request_video();
}

void AdEngine::request_video() {
    // As request_interstitial, for the rewarded placement of the network.
    if (!network_ready(rewardAdId)) return;
}

void register_ads_components(Registry& r) {
    r.add<AdEngine>("AdEngine")
        .field("is_banner", &AdEngine::is_banner)
        .field("bannerPriority", &AdEngine::bannerPriority)
        .field("fulladPriority", &AdEngine::fulladPriority)
        .field("videoadPriority", &AdEngine::videoadPriority)
        .field("fullAdPriorityIndex", &AdEngine::fullAdPriorityIndex)
        .field("videoAdPriorityIndex", &AdEngine::videoAdPriorityIndex)
        .field("fullAdId", &AdEngine::fullAdId)
        .field("rewardAdId", &AdEngine::rewardAdId)
        .field("fulladType", &AdEngine::fulladType)
        .field("rewardedAd", &AdEngine::rewardedAd)
        .op("HideAds", &AdEngine::HideAds)
        .op("UnHideAds", &AdEngine::UnHideAds)
        .op("fullAd", &AdEngine::fullAd)
        .op("videoAd", &AdEngine::videoAd);
    // The prompts around ads come with the engine wherever it is registered.
    register_ad_prompt_components(r);
}

}  // namespace brimwell
