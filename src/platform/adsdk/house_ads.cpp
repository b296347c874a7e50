/*
 * Serves house ads through three network interfaces that share one overlay and one answer queue. A
 * request is checked against the settings and the presence of an overlay, and its result goes
 * through the queue instead of being called back directly. Showing a full-screen ad hands the
 * overlay a callback, which runs when the card ends or is closed and is turned into that network's
 * own events. poll() drives this: it advances the countdown, then delivers the queue.
 */
#include "platform/adsdk/house_ads.h"

#include "platform/adsdk/network_parts.h"

#include <map>
#include <stdexcept>

#include "platform/settings/settings.h"

namespace brimwell::adsdk {
namespace {

// Who holds the banner strip.
constexpr int kOwnerU = 1, kOwnerF = 2, kOwnerA = 3;

const Settings& settings_now() {
    return settings::current();
}

}  // namespace

struct HouseAds::U : NetworkU {
    explicit U(HouseAds& h) : house(h) {}
    HouseAds& house;
    bool ready = false;

    static const Settings::NetworkU& config() { return settings_now().network_u; }
    bool initialized() const override { return ready; }
    // Readiness is settled at the next poll, so initialized() is still false right after a first
    // call. The settings are read at that moment, and once `ready` is true it stays true.
    void initialize() override {
        house.queue_.later([this] { ready = ready || !config().game_id.empty(); });
    }
    std::string banner_placement() const override { return config().banner_placement; }
    std::string interstitial_placement() const override { return config().interstitial_placement; }
    std::string rewarded_placement() const override { return config().rewarded_placement; }
    // Failure is reported through the queue; success has no answer. `on_error` must hold a
    // function, because the queue calls it without a check.
    void show_banner(BannerPlaceU, std::function<void()> on_error) override {
        if (!ready || house.overlay_ == nullptr || config().banner_placement.empty()) {
            house.queue_.later(std::move(on_error));
            return;
        }
        house.overlay_->show_banner(kOwnerU);
    }
    void hide_banner() override {
        if (house.overlay_) house.overlay_->hide_banner(kOwnerU);
    }
    bool serves(const std::string& placement) const {
        return ready && house.overlay_ != nullptr && !placement.empty() &&
               (placement == config().interstitial_placement ||
                placement == config().rewarded_placement);
    }
    // The outcome is fixed at the request, but the listener is looked up at delivery. The weak
    // pointer lets a listener be destroyed in between, in which case the answer is dropped.
    void load(const std::string& placement, std::weak_ptr<UListener> listener) override {
        const bool fill = serves(placement);
        house.queue_.later([listener, placement, fill] {
            if (auto l = listener.lock()) {
                if (fill) {
                    l->ad_loaded(placement);
                } else {
                    l->ad_failed_to_load(placement, "NO_FILL", "no house ad for this placement");
                }
            }
        });
    }
    // show_start is queued before the overlay gets its callback, so it reaches the listener ahead
    // of show_complete. If both settings name the same placement, the video card is shown.
    void show(const std::string& placement, std::weak_ptr<UListener> listener) override {
        if (!serves(placement)) {
            house.queue_.later([listener, placement] {
                if (auto l = listener.lock())
                    l->show_failure(placement, "NOT_READY", "no house ad for this placement");
            });
            return;
        }
        house.queue_.later([listener, placement] {
            if (auto l = listener.lock()) l->show_start(placement);
        });
        if (placement == config().rewarded_placement) {
            house.overlay_->show_video([this, listener, placement](bool completed) {
                // Queued because this callback can run from a click or the back key as well as
                // from the countdown, and the listener should hear of it during poll().
                house.queue_.later([listener, placement, completed] {
                    if (auto l = listener.lock())
                        l->show_complete(placement, completed ? ShowCompletion::completed
                                                              : ShowCompletion::skipped);
                });
            });
        } else {
            house.overlay_->show_interstitial([this, listener, placement] {
                house.queue_.later([listener, placement] {
                    if (auto l = listener.lock())
                        l->show_complete(placement, ShowCompletion::completed);
                });
            });
        }
    }
};

namespace {

// One network-F ad object over the house overlay. `kind` is 0 banner, 1 interstitial, 2 video.
class HouseObjectF : public FObject {
  public:
    // Holds a reference to the network's `ready`, not a copy, so an object created before
    // initialisation finishes can still load afterwards. The network must outlive the object.
    HouseObjectF(HouseAds& h, AnswerQueue& q, bool& ready, std::string placement, int k)
        : FObject(q), house(h), network_ready(ready), placement_id(std::move(placement)), kind(k) {}
    ~HouseObjectF() override { release(); }

    // `loaded_ok` changes at once, ahead of the answer. When true it also proves that an overlay
    // exists, which the show methods rely on; the overlay is not removed after construction.
    void load() override {
        loaded_ok = network_ready && house.overlay() != nullptr && !placement_id.empty();
        if (loaded_ok) {
            answer_loaded();
        } else {
            answer_failed("no house ad for this placement");
        }
    }
    void show(FPosition) override {
        if (loaded_ok && kind == 0 && !disposed()) house.overlay()->show_banner(kOwnerF);
    }
    void show_at(float, float) override { show(FPosition::CUSTOM); }
    void show() override {
        if (!loaded_ok) throw std::runtime_error("the ad is not loaded");
        if (kind == 2) {
            // The flag from exists() is copied into the callback and tested before any member is
            // used, because the overlay may still hold the callback after this object is gone.
            house.overlay()->show_video([e = exists(), this](bool completed) {
                if (!*e) return;
                // Watched to the end: closed, then the ad's activity ends; closed early: the
                // activity ends without a close.
                if (completed) answer_closed();
                answer_destroyed();
            });
        } else {
            house.overlay()->show_interstitial([e = exists(), this] {
                if (*e) answer_closed();
            });
        }
    }
    void dispose() override { release(); }

  private:
    // Runs from both dispose() and the destructor. All banner views of this network share one
    // owner number, so the disposed() test keeps a view that was disposed earlier from hiding a
    // newer view's strip when it is destroyed.
    void release() {
        if (!disposed() && kind == 0 && house.overlay()) house.overlay()->hide_banner(kOwnerF);
        mark_disposed();
    }

    HouseAds& house;
    bool& network_ready;
    std::string placement_id;
    int kind;  // 0 banner, 1 interstitial, 2 rewarded video
    bool loaded_ok = false;
};

}  // namespace

struct HouseAds::F : NetworkF {
    explicit F(HouseAds& h) : house(h) {}
    HouseAds& house;
    bool ready = false;

    static const Settings::NetworkF& config() { return settings_now().network_f; }
    bool is_initialized() const override { return ready; }
    // One filled-in placement is enough here, whereas network A wants an app id and all three of
    // its zones.
    void initialize() override {
        house.queue_.later([this] {
            const auto& c = config();
            ready = ready || !c.banner_placement.empty() || !c.interstitial_placement.empty() ||
                    !c.rewarded_placement.empty();
        });
    }
    std::unique_ptr<FBannerView> create_banner_view(const std::string& placement, int) override {
        return std::make_unique<HouseObjectF>(house, house.queue_, ready, placement, 0);
    }
    std::unique_ptr<FInterstitial> create_interstitial(const std::string& placement) override {
        return std::make_unique<HouseObjectF>(house, house.queue_, ready, placement, 1);
    }
    std::unique_ptr<FRewardedVideo> create_rewarded_video(const std::string& placement) override {
        return std::make_unique<HouseObjectF>(house, house.queue_, ready, placement, 2);
    }
};

struct HouseAds::A : NetworkA {
    explicit A(HouseAds& h) : house(h), subscribers(h.queue_) {}
    HouseAds& house;
    ASubscribers subscribers;
    int serial = 0;
    bool configured = false;

    static const Settings::NetworkA& config() { return settings_now().network_a; }
    template <class Pick, class... Args>
    void raise(Pick pick, Args... args) {
        subscribers.raise(pick, args...);
    }
    Subscription subscribe(AEvents events) override { return subscribers.add(std::move(events)); }
    void unsubscribe(Subscription s) override { subscribers.remove(s); }
    // `configured` is set at once, so a request made right after this call can already be filled.
    // The zones passed in are only echoed in the event; requests are matched against the zones in
    // the settings.
    void configure(const std::string& app_id, const AOptions&,
                   const std::vector<std::string>& zones) override {
        const auto& c = config();
        if (app_id.empty() || c.interstitial_zone.empty() || c.banner_zone.empty() ||
            c.rewarded_zone.empty()) {
            return;  // not set up: network A never answers
        }
        configured = true;
        raise(&AEvents::configuration_completed, zones);
    }
    bool serves(const std::string& zone) const {
        return configured && house.overlay() != nullptr && !zone.empty();
    }
    // Serials count up from 1 and are shared with banners; a failure uses none up. An interstitial
    // filled first gets 1, and a banner loaded next gets 2.
    void request(const std::string& zone) {
        if (serves(zone) &&
            (zone == config().interstitial_zone || zone == config().rewarded_zone)) {
            raise(&AEvents::request_filled, std::make_shared<AAd>(AAd{zone, ++serial}));
        } else {
            raise(&AEvents::request_failed, zone);
        }
    }
    void request_interstitial(const std::string& zone) override { request(zone); }
    void request_ad(const std::string& zone, const AOptions&) override { request(zone); }
    void request_banner(const std::string& zone, bool) override {
        if (serves(zone) && zone == config().banner_zone) {
            house.overlay()->show_banner(kOwnerA);
            raise(&AEvents::banner_loaded,
                  std::make_shared<ABannerView>(ABannerView{zone, ++serial}));
        } else {
            raise(&AEvents::banner_failed, zone);
        }
    }
    // The view is not compared: whichever banner network A has up comes down, while a strip held
    // by another network stays because the overlay checks the owner.
    void destroy_banner(const ABannerView&) override {
        if (house.overlay()) house.overlay()->hide_banner(kOwnerA);
    }
    void show(const AAd& ad) override {
        if (!serves(ad.zone_id)) return;
        // Copied because the callback runs after show() has returned, when `ad` may no longer
        // exist.
        const std::string zone = ad.zone_id;
        if (zone == config().rewarded_zone) {
            house.overlay()->show_video([this, zone](bool completed) {
                if (completed) raise(&AEvents::reward_granted, true, zone, 1);
            });
        } else {
            // A lambda that does nothing, not an empty function: the overlay takes an empty
            // function to mean that no interstitial is shown.
            house.overlay()->show_interstitial([] {});
        }
    }
};

// The networks keep a reference to this object and look up the overlay at each use, so it can be
// created after them. Without creatives it stays null and no request is filled.
HouseAds::HouseAds(const std::filesystem::path& data_dir)
    : u_(std::make_unique<U>(*this)),
      f_(std::make_unique<F>(*this)),
      a_(std::make_unique<A>(*this)) {
    if (auto creatives = load_house_creatives(data_dir / "ads" / "house.json"))
        overlay_ = std::make_unique<HouseOverlay>(std::move(*creatives));
}

HouseAds::~HouseAds() = default;

NetworkU& HouseAds::network_u() {
    return *u_;
}
NetworkF& HouseAds::network_f() {
    return *f_;
}
NetworkA& HouseAds::network_a() {
    return *a_;
}

void HouseAds::authenticate(std::function<void(bool)> answer) {
    // The desktop has no social service: the sign-in fails (the host activity's own sign-in,
    // which the game reaches through its bridge, is apart from this).
    queue_.later([answer = std::move(answer)] { answer(false); });
}

// The overlay goes first so that a countdown ending in this frame can queue its answer in time for
// the same delivery; the other order would hold it back until the next poll.
void HouseAds::poll(float dt) {
    if (overlay_) overlay_->update(dt);
    queue_.deliver();
}

}  // namespace brimwell::adsdk
