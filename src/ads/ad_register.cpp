/*
 * Registers the ad engine's component with its settings, its running state and the calls that can
 * be made by name, then the other component types that belong with it. The state includes the
 * three priority lists together with the index and id that mark the current place in each, so both
 * halves of a place are reachable by name and have to be set as a pair.
 */
#include "ads/ad_co_video.h"
#include "ads/ad_engine.h"
#include "ads/ad_prompts.h"
#include "platform/engine/registry.h"

namespace brimwell {

void register_ads_components(Registry& r) {
    // UnHideAds is overloaded, so the cast picks the form without arguments; the registered op
    // therefore asks for a bottom banner.
    r.add<AdEngine>("AdEngine")
        .field("url", &AdEngine::url)
        .field("is_banner", &AdEngine::is_banner)
        .field("is_login", &AdEngine::is_login)
        .field("bannerPriority", &AdEngine::bannerPriority)
        .field("fulladPriority", &AdEngine::fulladPriority)
        .field("videoadPriority", &AdEngine::videoadPriority)
        .field("bannerPriorityIndex", &AdEngine::bannerPriorityIndex)
        .field("fullAdPriorityIndex", &AdEngine::fullAdPriorityIndex)
        .field("videoAdPriorityIndex", &AdEngine::videoAdPriorityIndex)
        .field("bannerId", &AdEngine::bannerId)
        .field("fullAdId", &AdEngine::fullAdId)
        .field("rewardAdId", &AdEngine::rewardAdId)
        .field("fulladType", &AdEngine::fulladType)
        .field("rewardedAd", &AdEngine::rewardedAd)
        .field("netAReqFail", &AdEngine::netAReqFail)
        .field("didClosevideo", &AdEngine::didClosevideo)
        .field("currentAdViewPosition", &AdEngine::currentAdViewPosition)
        .field("deviceId", &AdEngine::deviceId)
        .field("appid", &AdEngine::appid)
        .field("versionName", &AdEngine::versionName)
        .field("osVersion", &AdEngine::osVersion)
        .field("model", &AdEngine::model)
        .field("appname", &AdEngine::appname)
        .field("language", &AdEngine::language)
        .op("HideAds", &AdEngine::HideAds)
        .op("UnHideAds", static_cast<void (AdEngine::*)()>(&AdEngine::UnHideAds))
        .op("fullAd", &AdEngine::fullAd)
        .op("videoAd", &AdEngine::videoAd)
        .op("ChangePosition", &AdEngine::ChangePosition)
        .op("Banner_load_failed", &AdEngine::Banner_load_failed)
        .op("Fullad_netA", &AdEngine::Fullad_netA)
        .op("PlayAd", &AdEngine::PlayAd);
    // startappReward is static, shared by all engines, so it is registered as a value under a
    // qualified name and not as a field of the component.
    r.value("AdEngine.startappReward", &AdEngine::startappReward);
    r.value("AdEngine.is_netA_Configured", &AdEngine::is_netA_Configured);
    register_ad_co_video(r);
    // The prompts around ads come with the engine wherever it is registered.
    register_ad_prompt_components(r);
}

}  // namespace brimwell
