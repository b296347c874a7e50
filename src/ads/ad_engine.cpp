#include "ads/ad_engine.h"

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
}

void AdEngine::UnHideAds() {
    if (bannerPriority.empty()) return;
    is_banner = true;
    // The banner network shows its banner once it is ready; none is ready in this build.
}

void AdEngine::fullAd() {
    if (!net::internet_reachable()) return;
    OnInterLoadingAd.raise();
    for (std::int32_t id : fulladPriority) {
        if (network_ready(id)) return;  // that network would show its interstitial
    }
    OnInterAdLoaded.raise();  // every network of the chain failed
}

void AdEngine::videoAd() {
    if (!net::internet_reachable()) {
        OnSorryPrompt.raise();
        return;
    }
    if (videoadPriority.empty()) return;
    OnLoadingAd.raise();
    for (std::int32_t id : videoadPriority) {
        if (network_ready(id)) {
            rewardedAd = true;
            return;
        }
    }
    OnAdLoaded.raise();
    OnSorryPrompt.raise();
}

void register_ads_components(Registry& r) {
    r.add<AdEngine>("AdEngine")
        .field("is_banner", &AdEngine::is_banner)
        .field("bannerPriority", &AdEngine::bannerPriority)
        .field("fulladPriority", &AdEngine::fulladPriority)
        .field("videoadPriority", &AdEngine::videoadPriority)
        .op("HideAds", &AdEngine::HideAds)
        .op("UnHideAds", &AdEngine::UnHideAds)
        .op("fullAd", &AdEngine::fullAd)
        .op("videoAd", &AdEngine::videoAd);
}

}  // namespace brimwell
