// The ad engine's interstitials: one attempt per won level, trying the networks of the
// interstitial list from the first until one has an ad, or in the video form, the rewarded
// chain with the reward off.
#include "ads/ad_engine.h"

#include "platform/net/reachability.h"

namespace brimwell {

void AdEngine::fullAd() {
    if (!net::internet_reachable()) return;
    OnInterLoadingAd.raise();
    if (fulladPriority.empty()) return;
    if (fulladType == 1) {
        showIntertetialAd();
    } else if (fulladType == 2) {
        // With rewardedAd false, grant_reward returns at once, so this video pays nothing.
        rewardedAd = false;
        intertetialvideoAd();
    }
}

void AdEngine::showIntertetialAd() {
    rewardedAd = false;
    // The index and the id have to move together: the index walks fulladPriority, while the
    // request and show steps branch on the id.
    fullAdPriorityIndex = 0;
    fullAdId = fulladPriority.front();
    CheckRequestFullad();
}

// One step of the chain: it starts the request for fullAdId and returns. For network F the load
// handlers carry the outcome to showAfterResponse, which shows the ad or comes back here with the
// next id.
void AdEngine::CheckRequestFullad() {
    // A network that is not ready, or an id outside 3, 4 and 6, ends the attempt here.
    if (fullAdId == kNetworkU) {
        if (network_u_ready()) manager_->interstitial().LoadInterstitial();
    } else if (fullAdId == kNetworkF) {
        if (network_f_ready()) LoadNetFInterstitial();
    } else if (fullAdId == kNetworkA) {
        if (network_a_ready()) RequestFullad();
    }
}

void AdEngine::RequestFullad() {
    netAReqFail = false;
    adsdk::current().network_a().request_interstitial(Constants::InterstitialZoneID());
}

void AdEngine::LoadNetFInterstitial() {
    if (interstitialAd) interstitialAd->dispose();
    interstitialAd =
        adsdk::current().network_f().create_interstitial(Constants::FInterstitialPlacement());
    const Handle<AdEngine> h = self();
    adsdk::FInterstitial* ad = interstitialAd.get();
    interstitialAd->set_handlers(
        [h] {
            if (AdEngine* ads = h.get()) ads->showAfterResponse(true);
        },
        [h](const std::string&) {
            if (AdEngine* ads = h.get()) ads->showAfterResponse(false);
        },
        [h, ad] {
            AdEngine* ads = h.get();
            // A newer ad may have taken the slot by now; the comparison keeps that one from being
            // disposed.
            if (ads != nullptr && ads->interstitialAd.get() == ad) ads->interstitialAd->dispose();
        });
    interstitialAd->load();
}

void AdEngine::ShowNetFInterstitial() {
    show_f(interstitialAd);
}

void AdEngine::Fullad_netA() {
    show_a(Ad_interstitial);
}

// Takes the ad out of its slot before showing it, so a second call finds the slot empty and
// returns. The local `ad` keeps the object alive through the show call.
void AdEngine::show_a(std::shared_ptr<adsdk::AAd>& slot) {
    if (!slot) return;
    const auto ad = std::move(slot);
    slot.reset();
    adsdk::current().network_a().show(*ad);
}

void AdEngine::showAfterResponse(bool show) {
    if (show) {
        // Raised before the show, so that AdLoading closes the waiting prompt first.
        OnInterAdLoaded.raise();
        if (fullAdId == kNetworkU) {
            manager_->interstitial().ShowInterstitial();
        } else if (fullAdId == kNetworkF) {
            ShowNetFInterstitial();
        } else if (fullAdId == kNetworkA) {
            Fullad_netA();
        }
        return;
    }
    // The size is made signed before 1 is taken off, so an empty list gives -1 and index 0 is not
    // below it. With three ids, failures at 0 and 1 move on, and one at 2 ends the chain.
    const auto last = static_cast<std::int32_t>(fulladPriority.size()) - 1;
    if (fullAdPriorityIndex < last) {
        ++fullAdPriorityIndex;
        fullAdId = fulladPriority[static_cast<std::size_t>(fullAdPriorityIndex)];
        CheckRequestFullad();
    } else {
        // No ad is left to try, yet the same notification is raised, because it is what closes the
        // interstitial's waiting prompt.
        OnInterAdLoaded.raise();
    }
}

void AdEngine::intertetialvideoAd() {
    if (!net::internet_reachable()) return;
    // A list with a single id stops here, before OnLoadingAd opens the prompt; videoAd needs only
    // one.
    if (videoadPriority.size() < 2) return;
    rewardedAd = false;
    videoAdPriorityIndex = 0;
    rewardAdId = videoadPriority.front();
    OnLoadingAd.raise();
    CheckfulladRequestVideoad();
}

}  // namespace brimwell
