// The ad engine's banners: shown from the chosen banner network at the bottom of the menu
// screens, taken away everywhere else, and on a load failure the choice moves on to the next
// network of the list (wrapping), whose banner shows at the next request.
#include "ads/ad_engine.h"

namespace brimwell {

void AdEngine::UnHideAds() {
    banner(false, false);
}

void AdEngine::UnHideAds(bool Top) {
    banner(true, Top);
}

// Both UnHideAds forms end here. U and F take their place from `top_requested` alone, while A is
// asked for the top only when both flags are true: UnHideAds(false) passes true and false, so A
// receives false.
void AdEngine::banner(bool top_requested, bool top) {
    if (bannerPriority.empty()) return;
    // Set before the network is checked, so it records that a banner is wanted even when the
    // chosen network is not ready; an empty list leaves it as it was.
    is_banner = true;
    if (bannerId == kNetworkU) {
        if (!network_u_ready()) return;
        try {
            manager_->show_banner(top_requested);
        } catch (...) {
            // A failing banner call changes nothing for the game.
        }
    } else if (bannerId == kNetworkF) {
        LoadBanner(static_cast<std::int32_t>(top_requested ? adsdk::FPosition::TOP
                                                           : adsdk::FPosition::BOTTOM));
    } else if (bannerId == kNetworkA) {
        if (is_netA_Configured) RequestBannerAd(top_requested && top);
    }
}

void AdEngine::dispose_banner_f() {
    if (!adView) return;
    adView->dispose();
    adView.reset();
}

void AdEngine::LoadBanner(std::int32_t adPosition) {
    dispose_banner_f();
    adView = adsdk::current().network_f().create_banner_view(Constants::FBannerPlacement(), 50);
    currentAdViewPosition = adPosition;
    // The callbacks may run after this engine is gone, so they hold a handle, tested for null on
    // use, instead of `this`.
    const Handle<AdEngine> h = self();
    adsdk::FBannerView* view = adView.get();
    adView->set_handlers(
        [h, view, adPosition] {
            AdEngine* ads = h.get();
            // A newer LoadBanner or a HideAds may have replaced or dropped this view by now; its
            // late callback must not show it.
            if (ads == nullptr || ads->adView.get() != view) return;
            if (adPosition == static_cast<std::int32_t>(adsdk::FPosition::CUSTOM)) {
                view->show_at(0, 100);
            } else if (adPosition == static_cast<std::int32_t>(adsdk::FPosition::TOP) ||
                       adPosition == static_cast<std::int32_t>(adsdk::FPosition::BOTTOM)) {
                view->show(static_cast<adsdk::FPosition>(adPosition));
            }
        },
        [h, view](const std::string&) {
            AdEngine* ads = h.get();
            // The same test keeps the failure of a replaced view from moving the choice on to
            // another network.
            if (ads == nullptr || ads->adView.get() != view) return;
            ads->adView.reset();
            ads->Banner_load_failed();
        });
    adView->load();
}

void AdEngine::RequestBannerAd(bool top) {
    adsdk::current().network_a().request_banner(Constants::AdViewZoneID(), top);
}

void AdEngine::Banner_load_failed() {
    if (bannerPriority.empty()) return;
    const auto last = static_cast<std::int32_t>(bannerPriority.size()) - 1;
    // An index outside the list wraps like the last one: with three networks, 0 gives 1, 1 gives
    // 2, and both 2 and -1 give 0.
    bannerPriorityIndex =
        bannerPriorityIndex >= 0 && bannerPriorityIndex < last ? bannerPriorityIndex + 1 : 0;
    bannerId = bannerPriority[static_cast<std::size_t>(bannerPriorityIndex)];
    init_banner(bannerId);
}

void AdEngine::HideAds() {
    is_banner = false;
    // Banners of all three networks are taken down whatever bannerId says, because the choice may
    // have moved on since one was shown.
    adsdk::NetworkA& a = adsdk::current().network_a();
    for (const auto& view : banners_a_)
        a.destroy_banner(*view);
    banners_a_.clear();
    dispose_banner_f();
    if (network_u_ready()) manager_->hide_banner();
}

void AdEngine::SetAdViewPosition(std::int32_t adPosition) {
    if (!adView) return;
    if (adPosition == static_cast<std::int32_t>(adsdk::FPosition::CUSTOM)) {
        adView->show_at(0, 100);
    } else if (adPosition == static_cast<std::int32_t>(adsdk::FPosition::TOP) ||
               adPosition == static_cast<std::int32_t>(adsdk::FPosition::BOTTOM)) {
        adView->show(static_cast<adsdk::FPosition>(adPosition));
    } else {
        // An unknown position is not recorded, so currentAdViewPosition keeps the last accepted
        // one.
        return;
    }
    currentAdViewPosition = adPosition;
}

void AdEngine::ChangePosition() {
    if (!adView) return;
    // Steps through 0, 1 and 2: from 2, (2 + 1) % 3 gives 0 again.
    SetAdViewPosition((currentAdViewPosition + 1) % 3);
}

}  // namespace brimwell
