// The desktop's ad networks: networks U, F and A each become ready once their settings
// ([network_u], [network_f], [network_a]) are filled in, and then serve the game's own house
// ads from data/ads/house.json, drawn in the game window by a HouseOverlay. With no network
// settings (the default) no network is ever ready and no ad ever shows.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/adsdk/ad_platform.h"
#include "platform/adsdk/answer_queue.h"
#include "platform/adsdk/house_overlay.h"
#include "platform/adsdk/log_analytics.h"

namespace brimwell::adsdk {

class HouseAds : public AdPlatform {
  public:
    // Reads the creatives from `data_dir`/ads/house.json; without them (a log line says why)
    // the networks may initialise but never fill.
    explicit HouseAds(const std::filesystem::path& data_dir);
    ~HouseAds() override;

    // The layer to put above the picture (nullptr without creatives).
    HouseOverlay* overlay() { return overlay_.get(); }

    NetworkU& network_u() override;
    NetworkF& network_f() override;
    NetworkA& network_a() override;
    Analytics& analytics() override { return analytics_; }
    // Answers that the sign-in failed: the desktop has no social service.
    void authenticate(std::function<void(bool)> answer) override;
    void poll(float dt) override;

    struct U;
    struct F;
    struct A;

  private:
    std::unique_ptr<HouseOverlay> overlay_;
    AnswerQueue queue_;
    LogAnalytics analytics_;
    std::unique_ptr<U> u_;
    std::unique_ptr<F> f_;
    std::unique_ptr<A> a_;
};

}  // namespace brimwell::adsdk
