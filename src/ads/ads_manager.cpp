/*
 * Passes load, show and banner calls to ad network U and brings its answers back to the ad engine.
 * A load or show hands the network a weak pointer to the wrapper that asked; the answer comes in
 * on that wrapper, is matched by placement name, reported to analytics and, for loads and finished
 * rewarded videos, passed on to the engine. The placement names are read once, at construction,
 * while the network itself is looked up at each call, so an ad platform must be installed before
 * an AdsManager is made.
 */
#include "ads/ads_manager.h"

#include "ads/ad_engine.h"
#include "ads/usage_analytics.h"
#include "platform/adsdk/ad_platform.h"

namespace brimwell {

std::weak_ptr<adsdk::UListener> PlacementWrapper::self() const {
    return self_;
}

void PlacementWrapper::load_placement(const std::string& placement) {
    Usage_Analytics::report(placement + " :Load ");
    adsdk::current().network_u().load(placement, self());
}

void PlacementWrapper::show_placement(const std::string& placement) {
    Usage_Analytics::report(placement + " :Show ");
    adsdk::current().network_u().show(placement, self());
}

void PlacementWrapper::report_if_ours(const std::string& placement, const char* callback) const {
    if (placement == _interstitialId || placement == _rewardedId)
        Usage_Analytics::report(placement + " :" + callback + " ");
}

void PlacementWrapper::loaded(const std::string& placement, bool ok, const char* callback) {
    // Answers for other placements end here, so past this line anything that is not the
    // interstitial is the rewarded placement.
    if (placement != _interstitialId && placement != _rewardedId) return;
    report_if_ours(placement, callback);
    // The answer can come after the engine is gone; the report is still sent, but nothing is
    // routed.
    AdEngine* ads = engine.get();
    if (ads == nullptr) return;
    if (placement == _interstitialId) {
        ads->showAfterResponse(ok);
    } else {
        ads->showVideoAfterResponse(ok);
    }
}

void PlacementWrapper::ad_loaded(const std::string& placement) {
    loaded(placement, true, "ad_loaded");
}

void PlacementWrapper::ad_failed_to_load(const std::string& placement, const std::string&,
                                         const std::string&) {
    loaded(placement, false, "ad_failed_to_load");
}

void PlacementWrapper::show_failure(const std::string& placement, const std::string&,
                                    const std::string&) {
    report_if_ours(placement, "show_failure");
}

void PlacementWrapper::show_start(const std::string& placement) {
    report_if_ours(placement, "show_start");
}

void PlacementWrapper::show_click(const std::string& placement) {
    report_if_ours(placement, "show_click");
}

void PlacementWrapper::show_complete(const std::string& placement, adsdk::ShowCompletion state) {
    // An ad that ended in any other state earns no reward and sends no report.
    if (state != adsdk::ShowCompletion::completed) return;
    if (placement == _rewardedId) {
        AdEngine* ads = engine.get();
        // Clearing rewardedAd as the reward is granted means a second completion for the same
        // video grants nothing until the flag is set again.
        if (ads != nullptr && ads->rewardedAd) {
            ads->rewardedAd = false;
            AdEngine::startappReward = true;
        }
        report_if_ours(placement, "show_complete");
    } else if (placement == _interstitialId) {
        report_if_ours(placement, "show_complete");
    }
}

AdsManager::AdsManager(Handle<AdEngine> engine)
    : engine_(engine),
      interstitial_(std::make_shared<IntersitialNetwork>()),
      rewarded_(std::make_shared<RewardNetwork>()) {
    adsdk::NetworkU& u = adsdk::current().network_u();
    for (PlacementWrapper* w : {static_cast<PlacementWrapper*>(interstitial_.get()),
                                static_cast<PlacementWrapper*>(rewarded_.get())}) {
        w->_interstitialId = u.interstitial_placement();
        w->_rewardedId = u.rewarded_placement();
        w->engine = engine;
    }
    // A wrapper can hand itself out only once its shared pointer exists, hence here and not in its
    // own constructor. The pointer is weak, so a wrapper does not keep itself alive.
    interstitial_->self_ = interstitial_;
    rewarded_->self_ = rewarded_;
}

bool AdsManager::initialized() {
    return adsdk::current().network_u().initialized();
}

void AdsManager::initialize() {
    adsdk::current().network_u().initialize();
}

void AdsManager::show_banner(bool top) {
    adsdk::current().network_u().show_banner(
        top ? adsdk::BannerPlaceU::top_center : adsdk::BannerPlaceU::bottom_center,
        [engine = engine_] {
            // The callback holds the engine's handle and not this object, so it stays valid if the
            // AdsManager goes first.
            if (AdEngine* ads = engine.get()) ads->Banner_load_failed();
        });
}

void AdsManager::hide_banner() {
    adsdk::current().network_u().hide_banner();
}

}  // namespace brimwell
