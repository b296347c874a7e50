/*
 * Keeps the platform set through which the ad networks are reached, with a do-nothing set to fall
 * back on. current() chooses between the two on each call, so callers need no null check. The
 * do-nothing networks report themselves not initialised and drop the callbacks they are handed, so
 * code waiting for an answer waits for good. Analytics differs: its reports still become log
 * lines.
 */
#include "platform/adsdk/ad_platform.h"

#include "platform/adsdk/log_analytics.h"

namespace brimwell::adsdk {
namespace {

// No network: nothing initialises, every request is dropped, no answer ever comes.
class NullU : public NetworkU {
  public:
    bool initialized() const override { return false; }
    void initialize() override {}
    std::string banner_placement() const override { return ""; }
    std::string interstitial_placement() const override { return ""; }
    std::string rewarded_placement() const override { return ""; }
    void show_banner(BannerPlaceU, std::function<void()>) override {}
    void hide_banner() override {}
    void load(const std::string&, std::weak_ptr<UListener>) override {}
    void show(const std::string&, std::weak_ptr<UListener>) override {}
};

// One class covers all three kinds of ad. load() and dispose() have the same signature in each
// base, so one override serves them all, while set_handlers differs in its parameters and needs
// three.
class NullObjectF : public FBannerView, public FInterstitial, public FRewardedVideo {
  public:
    void set_handlers(std::function<void()>, std::function<void(const std::string&)>) override {}
    void set_handlers(std::function<void()>, std::function<void(const std::string&)>,
                      std::function<void()>) override {}
    void set_handlers(std::function<void()>, std::function<void(const std::string&)>,
                      std::function<void()>, std::function<void()>) override {}
    void load() override {}
    void show(FPosition) override {}
    void show_at(float, float) override {}
    void show() override {}
    void dispose() override {}
};

class NullF : public NetworkF {
  public:
    bool is_initialized() const override { return false; }
    void initialize() override {}
    std::unique_ptr<FBannerView> create_banner_view(const std::string&, int) override {
        return std::make_unique<NullObjectF>();
    }
    std::unique_ptr<FInterstitial> create_interstitial(const std::string&) override {
        return std::make_unique<NullObjectF>();
    }
    std::unique_ptr<FRewardedVideo> create_rewarded_video(const std::string&) override {
        return std::make_unique<NullObjectF>();
    }
};

class NullA : public NetworkA {
  public:
    // Counts up from 1, so each subscription still gets its own number although no event is ever
    // raised for it.
    Subscription subscribe(AEvents) override { return ++last_; }
    void unsubscribe(Subscription) override {}
    void configure(const std::string&, const AOptions&, const std::vector<std::string>&) override {}
    void request_interstitial(const std::string&) override {}
    void request_ad(const std::string&, const AOptions&) override {}
    void request_banner(const std::string&, bool) override {}
    void destroy_banner(const ABannerView&) override {}
    void show(const AAd&) override {}

  private:
    Subscription last_ = 0;
};

class NullPlatform : public AdPlatform {
  public:
    NetworkU& network_u() override { return u_; }
    NetworkF& network_f() override { return f_; }
    NetworkA& network_a() override { return a_; }
    Analytics& analytics() override { return analytics_; }
    void authenticate(std::function<void(bool)>) override {}
    void poll(float) override {}

  private:
    NullU u_;
    NullF f_;
    NullA a_;
    LogAnalytics analytics_;
};

// Not owned: nothing here deletes it, so whoever installed a platform must replace it before
// destroying it.
AdPlatform* installed = nullptr;

}  // namespace

void install(AdPlatform* platform) {
    installed = platform;
}

// The null set is built on the first call and then kept, so references into it stay valid across
// installs. A reference taken earlier does not follow a later install().
AdPlatform& current() {
    static NullPlatform null_platform;
    return installed != nullptr ? *installed : null_platform;
}

}  // namespace brimwell::adsdk
