// Network A as the game drives it: its events, its configuration with an app id, options and
// zones, its ad requests (interstitial, rewarded, banner view) and the showing of a filled ad.
// Events are delivered on the main thread to every subscription, in a later frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brimwell::adsdk {

// The app-wide options network A is configured with. Nothing about the player goes in here.
struct AOptions {
    bool gdpr_required = true;
    std::string gdpr_consent;     // "1" consent given, "0" not (yet)
    bool orientation_all = true;  // portrait and landscape
};

// A filled ad of a zone, held until it is shown.
struct AAd {
    std::string zone_id;
    int serial = 0;
};

// A banner view that has loaded (network A places it itself).
struct ABannerView {
    std::string zone_id;
    int serial = 0;
};

// The events the ad engine listens to; an empty function ignores its event. Network A's other
// events (opened, closed, expiring, offers, messages, banner clicks) reach no handler.
struct AEvents {
    std::function<void(const std::vector<std::string>& zones)> configuration_completed;
    std::function<void(std::shared_ptr<AAd> ad)> request_filled;
    std::function<void(const std::string& zone_id)> request_failed;
    std::function<void(std::shared_ptr<ABannerView> view)> banner_loaded;
    std::function<void(const std::string& zone_id)> banner_failed;
    std::function<void(bool success, const std::string& zone_id, int amount)> reward_granted;
};

class NetworkA {
  public:
    virtual ~NetworkA() = default;
    using Subscription = int;
    virtual Subscription subscribe(AEvents events) = 0;
    virtual void unsubscribe(Subscription subscription) = 0;
    // Zones in the order interstitial, banner, rewarded; configuration_completed follows.
    virtual void configure(const std::string& app_id, const AOptions& options,
                           const std::vector<std::string>& zones) = 0;
    virtual void request_interstitial(const std::string& zone_id) = 0;
    virtual void request_ad(const std::string& zone_id, const AOptions& ad_options) = 0;
    virtual void request_banner(const std::string& zone_id, bool top) = 0;
    virtual void destroy_banner(const ABannerView& view) = 0;
    virtual void show(const AAd& ad) = 0;
};

}  // namespace brimwell::adsdk
