/*
 * Plays the three ad networks and the social sign-in from a table of named answers. A call is
 * recorded as text, its answer is looked up, and any reply goes on one shared queue that runs only
 * in poll(), so no reply arrives inside the call that asked for it. U replies through a weakly
 * held listener, F through handlers stored in each ad object, and A by raising events to its
 * subscribers. Most answers are read when the call is made, so set them first; the readiness of U
 * and F is read at delivery.
 */
#include "platform/adsdk/scripted_ads.h"

#include "platform/adsdk/network_parts.h"

#include <algorithm>
#include <stdexcept>

namespace brimwell::adsdk {
namespace {

// The first value of each row is its default, because the constructor takes front(). set() accepts
// only what is listed here, and answer() throws for a name without a row, so a new answer needs
// its row before any code reads it.
const std::map<std::string, std::vector<std::string>>& choices() {
    static const std::map<std::string, std::vector<std::string>> c{
        {"network_u.ready", {"false", "true"}},
        {"network_f.ready", {"false", "true"}},
        {"network_a.ready", {"false", "true"}},
        {"network_a.zones", {"all", "none"}},
        {"network_u.load", {"fill", "fail", "none"}},
        {"network_f.load", {"fill", "fail", "none"}},
        {"network_a.load", {"fill", "fail", "fail2", "none"}},
        {"network_u.show", {"complete", "skip", "fail", "none"}},
        {"network_f.show", {"close+destroy", "destroy", "close", "throw", "none"}},
        {"network_a.show", {"reward", "reward2", "none"}},
        {"network_u.banner", {"fill", "fail"}},
        {"network_f.banner", {"fill", "fail"}},
        {"network_a.banner", {"fill", "fail"}},
        {"social.login", {"false", "true"}},
    };
    return c;
}

}  // namespace

struct ScriptedAds::U : NetworkU {
    explicit U(ScriptedAds& s) : ads(s) {}
    ScriptedAds& ads;
    bool ready = false;

    bool initialized() const override { return ready; }
    void initialize() override {
        ads.record("U.initialize");
        // Readiness latches: once true, a later initialize() with the answer "false" cannot undo
        // it. The answer is read when the queue runs, so setting it to "true" between initialize()
        // and the poll still counts.
        ads.queue_.later([this] { ready = ready || ads.answer("network_u.ready") == "true"; });
    }
    std::string banner_placement() const override { return "u_banner"; }
    std::string interstitial_placement() const override { return "u_interstitial"; }
    std::string rewarded_placement() const override { return "u_rewarded"; }
    void show_banner(BannerPlaceU place, std::function<void()> on_error) override {
        ads.record(std::string("U.show_banner ") +
                   (place == BannerPlaceU::top_center ? "top" : "bottom"));
        // A fill gives no reply at all, since the interface has a callback for errors only.
        if (ads.answer("network_u.banner") == "fail") ads.queue_.later(std::move(on_error));
    }
    void hide_banner() override { ads.record("U.hide_banner"); }
    void load(const std::string& placement, std::weak_ptr<UListener> listener) override {
        ads.record("U.load " + placement);
        const std::string a = ads.answer("network_u.load");
        if (a == "none") return;
        // The queued reply holds the listener weakly, so a pending load does not keep it alive;
        // lock() then holds it for the length of the call.
        ads.queue_.later([listener, placement, a] {
            if (auto l = listener.lock()) {
                if (a == "fill") {
                    l->ad_loaded(placement);
                } else {
                    l->ad_failed_to_load(placement, "NO_FILL", "scripted failure");
                }
            }
        });
    }
    void show(const std::string& placement, std::weak_ptr<UListener> listener) override {
        ads.record("U.show " + placement);
        const std::string a = ads.answer("network_u.show");
        if (a == "none") return;
        ads.queue_.later([listener, placement, a] {
            auto l = listener.lock();
            if (!l) return;
            if (a == "fail") {
                l->show_failure(placement, "VIDEO_PLAYER_ERROR", "scripted failure");
                return;
            }
            // Start and completion arrive in the same poll, in this order. A failed show has
            // returned above with neither.
            l->show_start(placement);
            l->show_complete(placement,
                             a == "complete" ? ShowCompletion::completed : ShowCompletion::skipped);
        });
    }
};

namespace {

// One class serves all three kinds of F object; `kind` picks the recorded name, the answer that
// load() reads and whether the activity-destroyed reply applies.
class ScriptedObjectF : public FObject {
  public:
    ScriptedObjectF(ScriptedAds& s, std::string k)
        : FObject(s.queue()), ads(s), kind(std::move(k)) {}

    void load() override {
        ads.record("F." + kind + ".load");
        // A banner's row has no "none", so a banner load is sure to queue a reply; the other kinds
        // can stay silent.
        const std::string a = ads.answer(kind == "banner" ? "network_f.banner" : "network_f.load");
        if (a == "fill") {
            answer_loaded();
        } else if (a != "none") {
            answer_failed("scripted failure");
        }
    }
    void show(FPosition p) override {
        // Indexed by the enumerator's numeric value, so this order must match FPosition's.
        static const char* names[] = {"CUSTOM", "TOP", "BOTTOM"};
        ads.record("F.banner.show " + std::string(names[static_cast<int>(p)]));
    }
    void show_at(float x, float y) override {
        ads.record("F.banner.show_at " + std::to_string(static_cast<int>(x)) + " " +
                   std::to_string(static_cast<int>(y)));
    }
    void show() override {
        ads.record("F." + kind + ".show");
        const std::string a = ads.answer("network_f.show");
        // Thrown straight at the caller, after the call is recorded and before any reply is
        // queued.
        if (a == "throw") throw std::runtime_error("scripted show error");
        if (a == "close+destroy" || a == "close") answer_closed();
        // Only a video gets this reply, queued after the close. For an interstitial, "destroy"
        // therefore ends in no reply.
        if (kind == "video" && (a == "close+destroy" || a == "destroy")) answer_destroyed();
    }
    void dispose() override {
        ads.record("F." + kind + ".dispose");
        // Replies already queued for loaded, failed and closed are dropped from here on. The
        // activity-destroyed one has its own flag, cleared only by the destructor, so it still
        // arrives while the object exists.
        mark_disposed();
    }

  private:
    ScriptedAds& ads;
    std::string kind;  // "banner", "interstitial", "video"
};

}  // namespace

struct ScriptedAds::F : NetworkF {
    explicit F(ScriptedAds& s) : ads(s) {}
    ScriptedAds& ads;
    bool ready = false;

    bool is_initialized() const override { return ready; }
    void initialize() override {
        ads.record("F.initialize");
        // Latched and read at delivery, as for network U.
        ads.queue_.later([this] { ready = ready || ads.answer("network_f.ready") == "true"; });
    }
    std::unique_ptr<FBannerView> create_banner_view(const std::string& placement,
                                                    int height) override {
        // The placement and height go only into the record; the object made here knows just its
        // kind.
        ads.record("F.banner " + placement + " " + std::to_string(height));
        return std::make_unique<ScriptedObjectF>(ads, "banner");
    }
    std::unique_ptr<FInterstitial> create_interstitial(const std::string& placement) override {
        ads.record("F.interstitial " + placement);
        return std::make_unique<ScriptedObjectF>(ads, "interstitial");
    }
    std::unique_ptr<FRewardedVideo> create_rewarded_video(const std::string& placement) override {
        ads.record("F.video " + placement);
        return std::make_unique<ScriptedObjectF>(ads, "video");
    }
};

struct ScriptedAds::A : NetworkA {
    explicit A(ScriptedAds& s) : ads(s), subscribers(s.queue_) {}
    ScriptedAds& ads;
    ASubscribers subscribers;
    // Shared by ads and banners, so no two of them get the same number; the first one made gets 1.
    int serial = 0;
    std::vector<std::string> zones;

    template <class Pick, class... Args>
    void raise(Pick pick, Args... args) {
        // The arguments are copied into the queue now, but who receives the event is settled at
        // delivery: a subscriber added before the poll hears it, one removed before then does not.
        subscribers.raise(pick, args...);
    }
    Subscription subscribe(AEvents events) override {
        ads.record("A.subscribe");
        return subscribers.add(std::move(events));
    }
    void unsubscribe(Subscription s) override {
        ads.record("A.unsubscribe");
        subscribers.remove(s);
    }
    void configure(const std::string& app_id, const AOptions& o,
                   const std::vector<std::string>& z) override {
        std::string call =
            "A.configure " + app_id + " gdpr=" + (o.gdpr_required ? "true" : "false") +
            " consent=" + o.gdpr_consent + " orientation=" + (o.orientation_all ? "all" : "one");
        for (const std::string& zone : z)
            call += " " + zone;
        ads.record(call);
        zones = z;
        if (ads.answer("network_a.ready") != "true") return;
        const std::vector<std::string> reported =
            ads.answer("network_a.zones") == "all" ? z : std::vector<std::string>{};
        // With zones set to "none" the event is still raised, carrying an empty list; only a ready
        // answer other than "true" suppresses it.
        raise(&AEvents::configuration_completed, reported);
    }
    // Shared by request_interstitial() and request_ad(), which differ only in what they record. A
    // first fill yields an ad with serial 1, and every subscriber is handed the same shared ad.
    void request(const std::string& zone) {
        const std::string a = ads.answer("network_a.load");
        if (a == "none") return;
        if (a == "fill") {
            auto ad = std::make_shared<AAd>(AAd{zone, ++serial});
            raise(&AEvents::request_filled, ad);
            return;
        }
        raise(&AEvents::request_failed, zone);
        // The stray second event comes a poll after the first.
        if (a == "fail2") ads.queue_.later([this, zone] { raise(&AEvents::request_failed, zone); });
    }
    void request_interstitial(const std::string& zone) override {
        ads.record("A.request_interstitial " + zone);
        request(zone);
    }
    void request_ad(const std::string& zone, const AOptions&) override {
        ads.record("A.request_ad " + zone);
        request(zone);
    }
    void request_banner(const std::string& zone, bool top) override {
        ads.record("A.request_banner " + zone + (top ? " top" : " bottom"));
        if (ads.answer("network_a.banner") == "fill") {
            raise(&AEvents::banner_loaded,
                  std::make_shared<ABannerView>(ABannerView{zone, ++serial}));
        } else {
            raise(&AEvents::banner_failed, zone);
        }
    }
    void destroy_banner(const ABannerView& view) override {
        ads.record("A.destroy_banner " + std::to_string(view.serial));
    }
    void show(const AAd& ad) override {
        ads.record("A.show " + ad.zone_id);
        const std::string a = ads.answer("network_a.show");
        if (a == "none") return;
        raise(&AEvents::reward_granted, true, ad.zone_id, 1);
        if (a == "reward2") {
            // The outer step runs in the next poll and only then raises the event, which queues it
            // again, so the second reward lands after the first. The zone is copied because `ad`
            // is a reference that may be gone by then.
            ads.queue_.later(
                [this, zone = ad.zone_id] { raise(&AEvents::reward_granted, true, zone, 1); });
        }
    }
};

// The networks only store references to this object while they are built, so it does no harm that
// answers_ is filled afterwards, in the body.
ScriptedAds::ScriptedAds()
    : u_(std::make_unique<U>(*this)),
      f_(std::make_unique<F>(*this)),
      a_(std::make_unique<A>(*this)) {
    for (const auto& [name, values] : choices())
        answers_[name] = values.front();
    answers_["network_a.zones"] = "all";
}

// Defined here because the unique_ptr members need U, F and A to be complete types when they are
// destroyed.
ScriptedAds::~ScriptedAds() = default;

// A refused name or value leaves the old answer in place. For example, "fail2" is accepted for
// network_a.load but returns false for network_u.load.
bool ScriptedAds::set(std::string_view name, std::string_view value) {
    const auto it = choices().find(std::string(name));
    if (it == choices().end()) return false;
    if (std::find(it->second.begin(), it->second.end(), value) == it->second.end()) return false;
    answers_[std::string(name)] = std::string(value);
    return true;
}

// Takes the same queued path as a scripted failure, but records no call and needs no earlier
// request.
void ScriptedAds::raise_a_failed(const std::string& zone_id) {
    a_->raise(&AEvents::request_failed, zone_id);
}

void ScriptedAds::raise_a_reward(const std::string& zone_id) {
    a_->raise(&AEvents::reward_granted, true, zone_id, 1);
}

NetworkU& ScriptedAds::network_u() {
    return *u_;
}
NetworkF& ScriptedAds::network_f() {
    return *f_;
}
NetworkA& ScriptedAds::network_a() {
    return *a_;
}

void ScriptedAds::authenticate(std::function<void(bool)> answer) {
    record("social.authenticate");
    // Fixed at the time of the call: changing social.login before the poll does not alter this
    // reply.
    const bool ok = answers_.at("social.login") == "true";
    queue_.later([answer = std::move(answer), ok] { answer(ok); });
}

void ScriptedAds::poll(float) {
    queue_.deliver();
}

}  // namespace brimwell::adsdk
