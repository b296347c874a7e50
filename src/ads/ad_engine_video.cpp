// The ad engine's rewarded videos: the networks of the rewarded list tried in order until one
// has a video, and the reward each network grants once its video was watched, handed to the
// reward button's script through `startappReward`.
#include "ads/ad_engine.h"

#include "platform/net/reachability.h"

namespace brimwell {

void AdEngine::videoAd() {
    if (!net::internet_reachable()) {
        // Where fullAd stays silent offline, this opens the sorry prompt.
        OnSorryPrompt.raise();
        return;
    }
    if (videoadPriority.empty()) return;
    // Arms the reward: grant_reward pays only while this is true.
    rewardedAd = true;
    videoAdPriorityIndex = 0;
    rewardAdId = videoadPriority.front();
    OnLoadingAd.raise();
    CheckRequestVideoad();
}

// Starts the request for rewardAdId and returns. For network F the handlers set in
// LoadRewardedVideo report to showVideoAfterResponse, which shows the video or calls this again
// with the next id.
void AdEngine::CheckRequestVideoad() {
    if (rewardAdId == kNetworkU) {
        if (network_u_ready()) manager_->rewarded().LoadRewarded();
    } else if (rewardAdId == kNetworkF) {
        if (network_f_ready()) LoadRewardedVideo();
    } else if (rewardAdId == kNetworkA) {
        if (network_a_ready()) RequestvideoAd();
    }
}

void AdEngine::RequestvideoAd() {
    netAReqFail = false;
    adsdk::current().network_a().request_ad(Constants::CurrencyZoneID(), adsdk::AOptions{});
}

void AdEngine::LoadRewardedVideo() {
    if (rewardedVideoAd) rewardedVideoAd->dispose();
    rewardedVideoAd =
        adsdk::current().network_f().create_rewarded_video(Constants::FRewardedPlacement());
    const Handle<AdEngine> h = self();
    adsdk::FRewardedVideo* video = rewardedVideoAd.get();
    rewardedVideoAd->set_handlers(
        [h] {
            if (AdEngine* ads = h.get()) {
                // Cleared before the new video is shown, because the last callback reads it to
                // tell a closed video from one that ended otherwise.
                ads->didClosevideo = false;
                ads->showVideoAfterResponse(true);
            }
        },
        [h](const std::string&) {
            if (AdEngine* ads = h.get()) ads->showVideoAfterResponse(false);
        },
        [h, video] {
            AdEngine* ads = h.get();
            if (ads == nullptr) return;
            ads->didClosevideo = true;
            // The close counts whichever video holds the slot, but only the current one is
            // disposed, so a newer video stays usable.
            if (ads->rewardedVideoAd.get() == video) ads->rewardedVideoAd->dispose();
        },
        [h] {
            AdEngine* ads = h.get();
            if (ads == nullptr) return;
            // The close callback has to run before this one for the reward to be paid.
            if (ads->didClosevideo) {
                ads->grant_reward();
            } else if (ads->rewardedAd) {
                // The video's screen ended without a close: no reward, none pending.
                ads->rewardedAd = false;
                startappReward = false;
            }
        });
    rewardedVideoAd->load();
}

void AdEngine::ShowRewardedVideo() {
    show_f(rewardedVideoAd);
}

// show_a empties the `Ad` slot, so a second call does nothing until another ad is stored there.
void AdEngine::PlayAd() {
    show_a(Ad);
}

// Pays at most once for each videoAd call: rewardedAd is cleared with the payment, so a repeated
// report returns at the check, as does a video played in place of an interstitial.
void AdEngine::grant_reward() {
    if (!rewardedAd) return;
    rewardedAd = false;
    startappReward = true;
}

void AdEngine::showVideoAfterResponse(bool show) {
    if (show) {
        OnAdLoaded.raise();
        if (rewardAdId == kNetworkU) {
            manager_->rewarded().ShowRewarded();
        } else if (rewardAdId == kNetworkF) {
            ShowRewardedVideo();
        } else if (rewardAdId == kNetworkA) {
            PlayAd();
        }
        return;
    }
    const auto last = static_cast<std::int32_t>(videoadPriority.size()) - 1;
    // With two ids, a failure at index 0 requests the second, and one at index 1 ends the chain.
    // For an empty list `last` is -1, so index 0 matches neither branch and nothing is raised.
    if (videoAdPriorityIndex < last) {
        ++videoAdPriorityIndex;
        rewardAdId = videoadPriority[static_cast<std::size_t>(videoAdPriorityIndex)];
        CheckRequestVideoad();
    } else if (videoAdPriorityIndex == last) {
        // The waiting prompt is closed first, then the sorry prompt opens.
        OnAdLoaded.raise();
        OnSorryPrompt.raise();
    }
}

}  // namespace brimwell
