// Network U as the ad engine uses it: AdsManager holds the network's placement names, starts
// its initialisation, shows and hides its banner, and owns the two placement wrappers,
// IntersitialNetwork and RewardNetwork, that load and show a placement and route the answers
// back to the engine (either wrapper routes by placement, so both hear both kinds).
#pragma once

#include <memory>
#include <string>

#include "platform/adsdk/network_u.h"
#include "platform/engine/handle.h"

namespace brimwell {

class AdEngine;

// The answers of network U for the interstitial and rewarded placements, with a usage report
// for each: " :Load ", " :Show " and " :" + callback + " " after the placement's name.
class PlacementWrapper : public adsdk::UListener {
  public:
    std::string _interstitialId;
    std::string _rewardedId;
    Handle<AdEngine> engine;

    void ad_loaded(const std::string& placement) override;
    void ad_failed_to_load(const std::string& placement, const std::string& error,
                           const std::string& message) override;
    void show_failure(const std::string& placement, const std::string& error,
                      const std::string& message) override;
    void show_start(const std::string& placement) override;
    void show_click(const std::string& placement) override;
    void show_complete(const std::string& placement, adsdk::ShowCompletion state) override;

  protected:
    void load_placement(const std::string& placement);
    void show_placement(const std::string& placement);

  private:
    void loaded(const std::string& placement, bool ok, const char* callback);
    void report_if_ours(const std::string& placement, const char* callback) const;
    std::weak_ptr<adsdk::UListener> self() const;
    friend class AdsManager;
    std::weak_ptr<PlacementWrapper> self_;
};

class IntersitialNetwork : public PlacementWrapper {
  public:
    void LoadInterstitial() { load_placement(_interstitialId); }
    void ShowInterstitial() { show_placement(_interstitialId); }
};

class RewardNetwork : public PlacementWrapper {
  public:
    void LoadRewarded() { load_placement(_rewardedId); }
    void ShowRewarded() { show_placement(_rewardedId); }
};

class AdsManager {
  public:
    explicit AdsManager(Handle<AdEngine> engine);

    // The network's initialised flag.
    static bool initialized();
    void initialize();
    // Loads and shows the banner placement; a banner error runs the engine's banner fallback.
    void show_banner(bool top);
    void hide_banner();

    IntersitialNetwork& interstitial() { return *interstitial_; }
    RewardNetwork& rewarded() { return *rewarded_; }

  private:
    Handle<AdEngine> engine_;
    std::shared_ptr<IntersitialNetwork> interstitial_;
    std::shared_ptr<RewardNetwork> rewarded_;
};

}  // namespace brimwell
