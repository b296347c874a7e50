// The ad engine: the one object through which the game shows advertising (a banner on the
// menu screens, an interstitial after a won level, a rewarded video on request). Each scene
// that shows or hides ads holds an engine object; the newest one is the current engine.
//
// At scene start it asks the ad service, once, which networks to use for each kind and in which
// order (the three configuration posts); until the replies come each kind holds its default
// list. It drives networks U, A and F through the platform's ad seam (platform/adsdk), trying
// each kind's networks in order. Its operations never block, throw or wait for a network: each
// starts its work and returns, and the networks answer in later frames.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_service_reply.h"
#include "ads/ads_manager.h"
#include "ads/notification.h"
#include "platform/adsdk/ad_platform.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/net/http_client.h"

namespace brimwell {

// Network A's app id and zones, and network F's placements, as the settings give them; an id
// of the wrong shape is reported once and reads as empty (that network then never serves).
struct Constants {
    static std::string AppID();               // "app" + 18 lowercase hexadecimal digits
    static std::string InterstitialZoneID();  // "vz" + 18 lowercase hexadecimal digits
    static std::string AdViewZoneID();
    static std::string CurrencyZoneID();
    static std::string FBannerPlacement();  // 16 digits, "_", 16 digits
    static std::string FInterstitialPlacement();
    static std::string FRewardedPlacement();
};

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

    // Network A has reported that its configuration is complete.
    static inline bool is_netA_Configured = false;
    // A reward is due and not yet handed to the player (the reward button's script picks it up).
    static inline bool startappReward = false;

    // Network ids: 3 network U, 4 network A, 6 network F.
    static constexpr std::int32_t kNetworkU = 3, kNetworkA = 4, kNetworkF = 6;

    // The networks each ad kind may use.
    std::vector<std::int32_t> BannersdkArray{3};
    std::vector<std::int32_t> FullsdkArray{3, 4, 6};
    std::vector<std::int32_t> RewardedsdkArray{3, 4, 6};
    // The order in which each kind tries its networks; empty until scene start.
    std::vector<std::int32_t> bannerPriority, fulladPriority, videoadPriority;
    // Where each kind is in its list, and the network each has chosen.
    std::int32_t bannerPriorityIndex = 0, fullAdPriorityIndex = 0, videoAdPriorityIndex = 0;
    std::int32_t bannerId = 3, fullAdId = 3, rewardAdId = 3;
    // The interstitial's form, as the ad service sets it: 1 an interstitial, 2 its video form
    // (a rewarded placement without reward), anything else none.
    std::int32_t fulladType = 1;
    // A banner is wanted.
    bool is_banner = false;
    // The running rewarded request earns a reward when it completes.
    bool rewardedAd = false;
    // The social sign-in succeeded.
    bool is_login = false;
    // A network-A request failure was already handled since the last network-A request.
    bool netAReqFail = false;
    // The network-F rewarded video reported that it was closed.
    bool didClosevideo = false;
    // Network F's banner position (0 CUSTOM, 1 TOP, 2 BOTTOM).
    std::int32_t currentAdViewPosition = 2;
    // The address of the start-up GET; empty: the ad service's base address +
    // "/android/jsads1.aspx".
    std::string url;
    // What the configuration posts tell the ad service.
    std::string deviceId, appid, versionName, osVersion, model, appname, language;

    // ---- The game's four operations ----------------------------------------------------------
    // Takes every banner off the screen and forgets that one is wanted.
    void HideAds();
    // Asks the chosen banner network for a banner at the bottom and remembers that one is
    // wanted; nothing while no banner network is listed.
    void UnHideAds();
    // As UnHideAds, at the top (network A honours `Top`; U and F always go to the top).
    void UnHideAds(bool Top);
    // One attempt at an interstitial: nothing without internet, else OnInterLoadingAd and a
    // request in the ad service's form.
    void fullAd();
    // A rewarded video: OnSorryPrompt without internet; nothing while no rewarded network is
    // listed; else OnLoadingAd and a request that earns the reward.
    void videoAd();

    // ---- The networks' answers and the other public operations -------------------------------
    // Starts the social sign-in again; returns what is known now, without waiting.
    bool Login();
    // An interstitial loaded (true) or the current network failed (false).
    void showAfterResponse(bool show);
    // A rewarded video loaded (true) or the current network failed (false).
    void showVideoAfterResponse(bool show);
    // Moves the banner choice to the next network of the list (wrapping) and readies it.
    void Banner_load_failed();
    // Loads a network-F banner and shows it at the network-F position `adPosition` once loaded.
    void LoadBanner(std::int32_t adPosition);
    // Moves the network-F banner one step through CUSTOM, TOP, BOTTOM.
    void ChangePosition();
    void LoadNetFInterstitial();
    void ShowNetFInterstitial();
    void LoadRewardedVideo();
    void ShowRewardedVideo();
    // Shows the held network-A interstitial / rewarded ad, if any, and forgets it.
    void Fullad_netA();
    void PlayAd();

    // The network-A banner views that have loaded and are not yet destroyed.
    const std::vector<std::shared_ptr<adsdk::ABannerView>>& arrayList() const { return banners_a_; }
    AdsManager* ads_manager() { return manager_.get(); }

  protected:
    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

  private:
    // The configuration posts and their waits.
    void TestUrl();
    void read_device_details();
    std::shared_ptr<const net::HttpResponse> post(const char* path);
    void FetchBannerDetail();
    void FetchIntertetialDetail();
    void FetchVideoAddDetail();
    Routine WaitForRequest(AdKind kind, std::shared_ptr<const net::HttpResponse> response);

    // The initialisation of each kind once its reply (or its failure) is in.
    void initializebannerSdk();
    void initializefulladSdk();
    void initializevideoadSdk();
    void removeExtraBanId();
    void removeExtraFullId();
    void removeExtraVideoId();
    void init_banner(std::int32_t id);
    void ConfigureAds();
    void subscribe_network_a();
    void configuration_completed(const std::vector<std::string>& zones);

    // Network readiness.
    static bool network_u_ready();
    static bool network_f_ready();
    static bool network_a_ready() { return is_netA_Configured; }

    // Banners.
    void banner(bool top_requested, bool top);
    void RequestBannerAd(bool top);
    void SetAdViewPosition(std::int32_t adPosition);
    void dispose_banner_f();

    // Interstitials and rewarded videos.
    void showIntertetialAd();
    void CheckRequestFullad();
    void RequestFullad();
    void intertetialvideoAd();
    void CheckRequestVideoad();
    void CheckfulladRequestVideoad() { CheckRequestVideoad(); }
    void RequestvideoAd();
    void grant_reward();

    // Network A's events.
    void request_filled(std::shared_ptr<adsdk::AAd> ad);
    void request_failed(const std::string& zone_id);

    Handle<AdEngine> self() const;
    // Shows a loaded network-F ad; a show that fails reaches nobody (and gives no reward).
    template <class FAd>
    static void show_f(const std::unique_ptr<FAd>& ad) {
        if (!ad) return;
        try {
            ad->show();
        } catch (...) {
        }
    }
    // Shows a loaded network-A ad once: the slot is empty from then on.
    static void show_a(std::shared_ptr<adsdk::AAd>& slot);

    std::unique_ptr<AdsManager> manager_;
    std::unique_ptr<adsdk::FBannerView> adView;
    std::unique_ptr<adsdk::FInterstitial> interstitialAd;
    std::unique_ptr<adsdk::FRewardedVideo> rewardedVideoAd;
    std::shared_ptr<adsdk::AAd> Ad_interstitial;
    std::shared_ptr<adsdk::AAd> Ad;
    std::vector<std::shared_ptr<adsdk::ABannerView>> banners_a_;
    std::optional<adsdk::NetworkA::Subscription> a_events_;
};

// Makes the engine known to the scene data: its fields, its operations and its class-wide
// values "AdEngine.startappReward" and "AdEngine.is_netA_Configured".
void register_ad_engine(class Registry& registry);

}  // namespace brimwell
