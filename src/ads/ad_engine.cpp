/*
 * Chooses and readies the ad networks for one engine object and turns network A's events into
 * calls on it. On awake the engine becomes the current one, subscribes to network A and reads the
 * device values; on start it copies the default lists and makes one configuration post per ad
 * kind. A routine waits for each reply, applies a successful one to that kind's list, and then
 * readies networks and picks one, even when the post failed. Awake must come first, because the
 * posts send the values it reads and the later steps use the manager it creates. Callbacks hold a
 * handle and test it before they touch the engine.
 */
#include "ads/ad_engine.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "ads/ad_co_video.h"
#include "ads/ad_service_reply.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/host/device_details.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/settings/settings.h"
#include "platform/store/pref_store.h"

namespace brimwell {
namespace {

// The privacy notice is behind the player once the app controller stored its flag as 0.
bool privacy_accepted() {
    // A missing key counts as not accepted, and so does any stored value but 0. The has_key test
    // keeps the answer from resting on what get_int gives for an absent key.
    return prefs::has_key("isPrivacyPolicy") && prefs::get_int("isPrivacyPolicy") == 0;
}

// The shapes of the networks' ids: a fixed text followed by a run of characters of one kind.
// Checked by hand: a std::regex is compiled on first use, a quarter of a millisecond in the
// first frame of the first level.
bool is_hex_digit(char c) {
    // Uppercase A to F is refused, so an id pasted in capitals fails its shape check.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_run(std::string_view text, std::size_t length, bool (*of_kind)(char)) {
    // The length must match exactly. The test of each character alone would accept an empty text,
    // since all_of is true for an empty range.
    return text.size() == length && std::all_of(text.begin(), text.end(), of_kind);
}
// "PREFIX" and then `digits` lowercase hexadecimal digits.
bool prefixed_hex(std::string_view value, std::string_view prefix, std::size_t digits) {
    // starts_with has to be tested first: substr throws when the prefix is longer than the value.
    // For "vz" and 18 digits only a value of 20 characters can pass.
    return value.starts_with(prefix) && is_run(value.substr(prefix.size()), digits, is_hex_digit);
}

// `value` when it is empty or `well_shaped`, else "" with one log line per setting.
std::string checked(const std::string& value, const char* setting, bool well_shaped,
                    const char* shape) {
    // An empty value means the setting was left out, so it passes through without a log line.
    if (value.empty() || well_shaped) return value;
    static std::set<std::string> reported;
    // insert reports true only the first time a setting is seen. The ids are read again at each
    // network event, so without the set one bad setting would fill the log. The line names the
    // setting and leaves out its value.
    if (reported.insert(setting).second)
        log::write(std::string("Error ads: ") + setting + " is not " + shape + "; not used");
    return "";
}

std::string zone(const std::string& value, const char* setting) {
    return checked(value, setting, prefixed_hex(value, "vz", 18),
                   "\"vz\" followed by 18 lowercase hexadecimal digits");
}

std::string placement_f(const std::string& value, const char* setting) {
    const std::string_view v = value;
    // The size test comes first and keeps v[16] and substr(17) in range: 16 digits at 0 to 15, the
    // "_" at 16, and 16 digits at 17 to 32 make 33 characters.
    const bool shaped = v.size() == 33 && v[16] == '_' && is_run(v.substr(0, 16), 16, is_digit) &&
                        is_run(v.substr(17), 16, is_digit);
    return checked(value, setting, shaped, "16 digits, \"_\" and 16 digits");
}

// The ad service's base address without a trailing "/", so that the fixed paths join it once.
std::string service_base() {
    std::string base = settings::current().ad_service.base_url;
    // Strips every trailing slash, so "host//" becomes "host". A base made only of slashes ends up
    // empty, which post() treats as not set up.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

bool holds(const std::vector<std::int32_t>& list, std::int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Drops every entry not in `allowed`, keeping the order and the duplicates of allowed ids.
void remove_not_allowed(std::vector<std::int32_t>& list, const std::vector<std::int32_t>& allowed) {
    std::size_t i = 0;
    while (i < list.size()) {
        if (holds(allowed, list[i])) {
            ++i;
        } else {
            // The next entry slides into position i, so i must not advance here or that entry
            // would go unchecked. With 3, 4 and 6 allowed, {6, 5, 3, 6} becomes {6, 3, 6}.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace

// Reads the current settings at each call and keeps no copy, as the zone and placement functions
// below do too.
std::string Constants::AppID() {
    const std::string& id = settings::current().network_a.app_id;
    return checked(id, "[network_a] app_id", prefixed_hex(id, "app", 18),
                   "\"app\" followed by 18 lowercase hexadecimal digits");
}
std::string Constants::InterstitialZoneID() {
    return zone(settings::current().network_a.interstitial_zone, "[network_a] interstitial_zone");
}
std::string Constants::AdViewZoneID() {
    return zone(settings::current().network_a.banner_zone, "[network_a] banner_zone");
}
std::string Constants::CurrencyZoneID() {
    return zone(settings::current().network_a.rewarded_zone, "[network_a] rewarded_zone");
}
std::string Constants::FBannerPlacement() {
    return placement_f(settings::current().network_f.banner_placement,
                       "[network_f] banner_placement");
}
std::string Constants::FInterstitialPlacement() {
    return placement_f(settings::current().network_f.interstitial_placement,
                       "[network_f] interstitial_placement");
}
std::string Constants::FRewardedPlacement() {
    return placement_f(settings::current().network_f.rewarded_placement,
                       "[network_f] rewarded_placement");
}

Handle<AdEngine> AdEngine::self() const {
    return game_object().get_handle<AdEngine>();
}

void AdEngine::awake() {
    TestUrl();
    _instance = self();
    manager_ = std::make_unique<AdsManager>(self());
    // Each engine hears network A's events from its creation to its destruction, once, whether
    // it or an earlier engine configured the network.
    subscribe_network_a();
    // Only a success is recorded here; a failed sign-in leaves is_login as it was. Login()
    // differs: its callback stores either result.
    adsdk::current().authenticate([h = self()](bool ok) {
        if (AdEngine* ads = h.get(); ads != nullptr && ok) ads->is_login = true;
    });
    // Has to run before start(), because the three configuration posts send these fields.
    read_device_details();
}

void AdEngine::TestUrl() {
    const std::string base = service_base();
    // A url that is already set wins over the derived one. When both it and the base address are
    // empty, no request is made.
    if (url.empty() && !base.empty()) url = base + "/android/jsads1.aspx";
    // Its reply has no effect on the game.
    if (!url.empty()) net::http_client().get(url);
}

void AdEngine::read_device_details() {
    appid = settings::current().ad_service.app_number;
    const host::DeviceDetails d = host::read_device_details();
    versionName = d.versionName;
    language = d.language;
    osVersion = d.osVersion;
    model = d.model;
    deviceId = d.deviceId;
    appname = d.appname;
}

bool AdEngine::Login() {
    // Taken before the request, so the returned value is the old one even if the callback were to
    // run during the call.
    const bool now = is_login;
    adsdk::current().authenticate([h = self()](bool ok) {
        if (AdEngine* ads = h.get()) ads->is_login = ok;
    });
    return now;
}

void AdEngine::start() {
    // Replaces whatever the three lists held. The copies must be in place before the posts, since
    // each reply is applied to these lists and a failed one leaves the defaults standing, {3} for
    // banners and {3, 4, 6} for the other two kinds.
    bannerPriority = BannersdkArray;
    fulladPriority = FullsdkArray;
    videoadPriority = RewardedsdkArray;
    engine().keep_screen_awake(true);
    FetchBannerDetail();
    FetchIntertetialDetail();
    FetchVideoAddDetail();
}

void AdEngine::update() {
    // The flag is class-wide, so one running engine raises it for all reward button scripts.
    AdCoVideoAdCalling::is_reward_btn = true;
}

void AdEngine::on_destroy() {
    if (interstitialAd) interstitialAd->dispose();
    if (rewardedVideoAd) rewardedVideoAd->dispose();
    // Network A's events for this engine end with it.
    if (a_events_) adsdk::current().network_a().unsubscribe(*a_events_);
    // Emptied so that the subscription cannot be ended a second time.
    a_events_.reset();
}

// ---- The configuration posts --------------------------------------------------------------

std::shared_ptr<const net::HttpResponse> AdEngine::post(const char* path) {
    const std::string base = service_base();
    if (base.empty()) {
        // Not set up: the request fails as a missing connection would.
        static bool reported = false;
        if (!reported) log::write("ads: no [ad_service] base_url; each ad kind keeps its defaults");
        reported = true;
        // The response is done from the start, so WaitForRequest leaves its loop after a single
        // frame and goes on to initialise the kind.
        auto r = std::make_shared<net::HttpResponse>();
        r->done = true;
        r->error = "no ad service address";
        return r;
    }
    const net::HttpClient::Fields form{
        {"id", deviceId}, {"AppId", appid},     {"appver", versionName}, {"osver", osVersion},
        {"model", model}, {"appname", appname}, {"language", language}};
    return net::http_client().post_form(base + path, form);
}

void AdEngine::FetchBannerDetail() {
    // The post is made while the arguments are evaluated, so the routine itself only waits for the
    // response.
    start_routine("WaitForRequestBanner", WaitForRequest(AdKind::banner, post("/sdk/banner.aspx")));
}

void AdEngine::FetchIntertetialDetail() {
    start_routine("WaitForRequestIntertetial",
                  WaitForRequest(AdKind::interstitial, post("/sdk/inter.aspx")));
}

void AdEngine::FetchVideoAddDetail() {
    start_routine("WaitForRequestVideo",
                  WaitForRequest(AdKind::rewarded, post("/sdk/reward.aspx")));
}

Routine AdEngine::WaitForRequest(AdKind kind, std::shared_ptr<const net::HttpResponse> response) {
    // The reply is handled in a frame after the one that sent the request.
    do {
        co_await next_frame();
    } while (!response->done);
    std::vector<std::int32_t>& list = kind == AdKind::banner         ? bannerPriority
                                      : kind == AdKind::interstitial ? fulladPriority
                                                                     : videoadPriority;
    // A failed request skips this step but not the switch below: the kind is still initialised,
    // with the list it already has.
    if (response->ok) {
        apply_ad_reply(kind, response->body, list, fulladType);
    }
    switch (kind) {
        case AdKind::banner:
            initializebannerSdk();
            break;
        case AdKind::interstitial:
            initializefulladSdk();
            break;
        case AdKind::rewarded:
            initializevideoadSdk();
            break;
    }
}

// ---- Network choice -----------------------------------------------------------------------

bool AdEngine::network_u_ready() {
    return AdsManager::initialized();
}

bool AdEngine::network_f_ready() {
    return adsdk::current().network_f().is_initialized();
}

void AdEngine::removeExtraBanId() {
    remove_not_allowed(bannerPriority, BannersdkArray);
}
void AdEngine::removeExtraFullId() {
    remove_not_allowed(fulladPriority, FullsdkArray);
}
void AdEngine::removeExtraVideoId() {
    remove_not_allowed(videoadPriority, RewardedsdkArray);
}

void AdEngine::initializebannerSdk() {
    // An empty list selects network U but does not initialise it, since the function returns
    // before init_banner.
    if (bannerPriority.empty()) {
        bannerId = kNetworkU;
        return;
    }
    removeExtraBanId();
    // The range is tested after the removal because that can shorten the list. If the reply gave
    // {6} and only 3 is allowed, the list is now empty, index 0 is out of range, and bannerId
    // keeps its earlier value.
    if (bannerPriorityIndex >= 0 &&
        bannerPriorityIndex < static_cast<std::int32_t>(bannerPriority.size())) {
        bannerId = bannerPriority[static_cast<std::size_t>(bannerPriorityIndex)];
    }
    init_banner(bannerId);
}

// Readies just the one chosen network, where the other two kinds ready each network on their list.
// An id other than these three does nothing.
void AdEngine::init_banner(std::int32_t id) {
    if (id == kNetworkU) {
        manager_->initialize();
    } else if (id == kNetworkF) {
        if (!network_f_ready()) adsdk::current().network_f().initialize();
    } else if (id == kNetworkA) {
        if (!is_netA_Configured) ConfigureAds();
    }
}

namespace {

// The shared steps of the interstitial and rewarded initialisations: an empty list chooses
// network U; otherwise the networks the build does not allow leave the list, each listed
// network is made ready, and the list's entry at `index` is chosen.
void ready_listed(std::vector<std::int32_t>& list, std::int32_t index, std::int32_t& chosen,
                  AdsManager& manager, const std::function<void()>& remove_extra,
                  const std::function<void()>& configure_a) {
    if (list.empty()) {
        chosen = AdEngine::kNetworkU;
        return;
    }
    // remove_extra must edit the same vector that `list` refers to, as the checks below read the
    // result.
    remove_extra();
    // Networks further down the list are readied too, so that a chain can move on to them when the
    // first one fails. For {6, 3, 4} all three are made ready, and index 0 chooses 6.
    if (holds(list, AdEngine::kNetworkA) && !AdEngine::is_netA_Configured) configure_a();
    if (holds(list, AdEngine::kNetworkF) && !adsdk::current().network_f().is_initialized())
        adsdk::current().network_f().initialize();
    if (holds(list, AdEngine::kNetworkU)) manager.initialize();
    // If the removal emptied the list, no network was readied above and `chosen` keeps its earlier
    // value.
    if (index >= 0 && index < static_cast<std::int32_t>(list.size()))
        chosen = list[static_cast<std::size_t>(index)];
}

}  // namespace

void AdEngine::initializefulladSdk() {
    ready_listed(
        fulladPriority, fullAdPriorityIndex, fullAdId, *manager_, [this] { removeExtraFullId(); },
        [this] { ConfigureAds(); });
}

void AdEngine::initializevideoadSdk() {
    ready_listed(
        videoadPriority, videoAdPriorityIndex, rewardAdId, *manager_,
        [this] { removeExtraVideoId(); }, [this] { ConfigureAds(); });
}

void AdEngine::subscribe_network_a() {
    // The callbacks capture a handle by value, not `this`, so an event that comes after the engine
    // is gone finds a null pointer and is dropped.
    adsdk::AEvents events;
    const Handle<AdEngine> h = self();
    events.configuration_completed = [h](const std::vector<std::string>& zones) {
        if (AdEngine* ads = h.get()) ads->configuration_completed(zones);
    };
    events.request_filled = [h](std::shared_ptr<adsdk::AAd> ad) {
        if (AdEngine* ads = h.get()) ads->request_filled(std::move(ad));
    };
    events.request_failed = [h](const std::string& zone_id) {
        if (AdEngine* ads = h.get()) ads->request_failed(zone_id);
    };
    events.banner_loaded = [h](std::shared_ptr<adsdk::ABannerView> view) {
        // Loaded views are collected in the list that arrayList() exposes.
        if (AdEngine* ads = h.get()) ads->banners_a_.push_back(std::move(view));
    };
    events.banner_failed = [h](const std::string&) {
        if (AdEngine* ads = h.get()) ads->Banner_load_failed();
    };
    events.reward_granted = [h](bool, const std::string&, int) {
        if (AdEngine* ads = h.get()) ads->grant_reward();
    };
    // The subscription is kept because on_destroy needs it to unsubscribe.
    a_events_ = adsdk::current().network_a().subscribe(std::move(events));
}

void AdEngine::ConfigureAds() {
    adsdk::NetworkA& a = adsdk::current().network_a();
    // Consent only once the player has seen and accepted the privacy notice; nothing about the
    // player goes with the requests.
    adsdk::AOptions options;
    options.gdpr_required = true;
    // The consent is read at the moment of configuring; a notice accepted afterwards is passed on
    // only by another call to configure.
    options.gdpr_consent = privacy_accepted() ? "1" : "0";
    options.orientation_all = true;
    // The zone list has three entries in any case; an unset or misshapen id goes in as an empty
    // string.
    a.configure(
        Constants::AppID(), options,
        {Constants::InterstitialZoneID(), Constants::AdViewZoneID(), Constants::CurrencyZoneID()});
}

void AdEngine::configuration_completed(const std::vector<std::string>& zones) {
    // A completion without zones does not count, so network A stays unready. Once the flag is set,
    // a repeated event does not ask for another banner.
    if (zones.empty() || is_netA_Configured) return;
    is_netA_Configured = true;
    // A banner wanted before network A was ready is asked for again now, at the bottom.
    if (is_banner) UnHideAds();
}

void AdEngine::request_filled(std::shared_ptr<adsdk::AAd> ad) {
    if (!ad) return;
    // The empty test matters because an unset zone reads as "": without it, an ad with an empty
    // zone id would match. An ad for neither of the two zones is let go.
    if (!ad->zone_id.empty() && ad->zone_id == Constants::InterstitialZoneID()) {
        // The ad goes into its slot before the chain is told, since Fullad_netA shows what the
        // slot holds.
        Ad_interstitial = std::move(ad);
        showAfterResponse(true);
    } else if (!ad->zone_id.empty() && ad->zone_id == Constants::CurrencyZoneID()) {
        Ad = std::move(ad);
        showVideoAfterResponse(true);
    }
}

void AdEngine::request_failed(const std::string& zone_id) {
    // Several failures reported for one request move the chain on only once.
    if (netAReqFail) return;
    // Marked before the chain moves on, so that a network-A request the chain makes next
    // (which clears the mark) hears its own failure.
    netAReqFail = true;
    if (zone_id == Constants::CurrencyZoneID()) {
        showVideoAfterResponse(false);
    } else if (zone_id == Constants::InterstitialZoneID()) {
        showAfterResponse(false);
    }
}

void register_ad_engine(Registry& r) {
    // The strings are the names by which scene data finds the members, so a renamed member should
    // keep its string. UnHideAds is overloaded, and the cast selects the form without a parameter.
    r.add<AdEngine>("AdEngine")
        .field("url", &AdEngine::url)
        .field("is_banner", &AdEngine::is_banner)
        .field("is_login", &AdEngine::is_login)
        .field("bannerPriority", &AdEngine::bannerPriority)
        .field("fulladPriority", &AdEngine::fulladPriority)
        .field("videoadPriority", &AdEngine::videoadPriority)
        .field("bannerPriorityIndex", &AdEngine::bannerPriorityIndex)
        .field("fullAdPriorityIndex", &AdEngine::fullAdPriorityIndex)
        .field("videoAdPriorityIndex", &AdEngine::videoAdPriorityIndex)
        .field("bannerId", &AdEngine::bannerId)
        .field("fullAdId", &AdEngine::fullAdId)
        .field("rewardAdId", &AdEngine::rewardAdId)
        .field("fulladType", &AdEngine::fulladType)
        .field("rewardedAd", &AdEngine::rewardedAd)
        .field("netAReqFail", &AdEngine::netAReqFail)
        .field("didClosevideo", &AdEngine::didClosevideo)
        .field("currentAdViewPosition", &AdEngine::currentAdViewPosition)
        .field("deviceId", &AdEngine::deviceId)
        .field("appid", &AdEngine::appid)
        .field("versionName", &AdEngine::versionName)
        .field("osVersion", &AdEngine::osVersion)
        .field("model", &AdEngine::model)
        .field("appname", &AdEngine::appname)
        .field("language", &AdEngine::language)
        .op("HideAds", &AdEngine::HideAds)
        .op("UnHideAds", static_cast<void (AdEngine::*)()>(&AdEngine::UnHideAds))
        .op("fullAd", &AdEngine::fullAd)
        .op("videoAd", &AdEngine::videoAd)
        .op("ChangePosition", &AdEngine::ChangePosition)
        .op("Banner_load_failed", &AdEngine::Banner_load_failed)
        .op("Fullad_netA", &AdEngine::Fullad_netA)
        .op("PlayAd", &AdEngine::PlayAd);
    // Static members belong to no single object, so they are registered as values under names that
    // carry the class name.
    r.value("AdEngine.startappReward", &AdEngine::startappReward);
    r.value("AdEngine.is_netA_Configured", &AdEngine::is_netA_Configured);
}

}  // namespace brimwell
