// The ad engine against the scripted networks: which network each kind chooses from its list,
// how each chain moves on network by network, and the rules by which each network grants a
// reward. The lists are what a reply would have left (the engine holds them when its waits for
// the configuration replies end; here no ad service answers, so each kind keeps what it holds).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_engine.h"
#include "ads/ads_test_support.h"
#include "platform/adsdk/ad_pump.h"
#include "platform/adsdk/scripted_ads.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/services.h"
#include "platform/log/log.h"
#include "platform/net/reachability.h"
#include "platform/settings/settings.h"
#include "platform/store/pref_store.h"

namespace brimwell {
namespace {

using Ids = std::vector<std::int32_t>;
using Strings = std::vector<std::string>;

// The zones and placements differ only in their last character, so compare that one first when an
// expected call string does not match.
const std::string kAppId = "app0123456789abcdef01";
const std::string kInterZone = "vz00000000000000000a";
const std::string kBannerZone = "vz00000000000000000b";
const std::string kRewardZone = "vz00000000000000000c";
const std::string kFBanner = "1111222233334444_0000000000000001";
const std::string kFInter = "1111222233334444_0000000000000002";
const std::string kFVideo = "1111222233334444_0000000000000003";

const Registry& registry() {
    return ads_registry();
}

// Joins a real AdEngine to scripted networks, in-memory preferences and forced internet access. A
// test sets the networks' answers, makes a request, runs frames, and then compares the recorded
// calls and raised events.
class AdChainsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_echo(false);
        // The order matters: app id, then the interstitial, banner and rewarded zones, as the
        // expected A.configure text lists them.
        settings_.network_a = {kAppId, kInterZone, kBannerZone, kRewardZone};
        settings_.network_f = {kFBanner, kFInter, kFVideo};
        // Settings, preferences and ads are installed as pointers to objects the fixture owns, so
        // TearDown has to uninstall them before those objects go.
        settings::install(&settings_);
        prefs_ = PrefStore::open_in_memory();
        prefs::install(prefs_.get());
        adsdk::install(&ads_);
        net::set_internet_override(true);
        engine_.add_system(std::make_unique<adsdk::AdPump>());
        for (const char* n : {"network_u.ready", "network_f.ready", "network_a.ready"})
            ads_.set(n, "true");
    }
    void TearDown() override {
        // Class-wide values outlive the fixture's engine; without this reset one test's state
        // would reach the next.
        registry().reset_values();
        net::set_internet_override(std::nullopt);
        adsdk::install(nullptr);
        prefs::install(nullptr);
        settings::install(nullptr);
        AdEngine::_instance.reset();
    }

    // The scripted networks answer as frames pass, so n is how many steps a test allows for
    // answers to arrive and be handled.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine_.frame(1.0f / 60);
    }

    // An engine whose kinds end their configuration with these lists (and form), with the
    // networks' initialisations answered.
    AdEngine& engine_with(Ids banner, Ids inter, Ids video, std::int32_t form = 1,
                          Ids allowed_banner = {3}) {
        AdEngine& ad = engine_.create_object("ad_engine").add_component<AdEngine>();
        // The allowed banner networks go in before the first frame. The three priority lists have
        // to wait until after it, because start puts its defaults in them.
        ad.BannersdkArray = std::move(allowed_banner);
        frames();  // start: the defaults, the three posts sent
        ad.bannerPriority = std::move(banner);
        ad.fulladPriority = std::move(inter);
        ad.videoadPriority = std::move(video);
        ad.fulladType = form;
        frames(3);  // the replies' waits end, the kinds initialise, the networks answer
        // Drops what start-up caused, so that a test compares only the effects of its own
        // requests.
        ads_.clear_calls();
        raised_.take();
        return ad;
    }

    // Needs the complete call text, arguments included, where calls_of accepts a prefix.
    bool called(const std::string& call) const {
        const auto& c = ads_.calls();
        return std::find(c.begin(), c.end(), call) != c.end();
    }
    // The calls whose text starts with one of `prefixes`, in order.
    Strings calls_of(std::initializer_list<const char*> prefixes) const {
        Strings out;
        // The inner loop does not stop at a match, so a call that fits two prefixes is listed
        // twice; prefixes passed together must not overlap.
        for (const std::string& c : ads_.calls()) {
            for (const char* p : prefixes)
                if (c.rfind(p, 0) == 0) out.push_back(c);
        }
        return out;
    }

    // Declaration order matters: engine_ takes the address of services_, and members are destroyed
    // in reverse, so the engine goes before the services, the scripted ads and the settings.
    Settings settings_;
    std::unique_ptr<PrefStore> prefs_;
    adsdk::ScriptedAds ads_;
    HeadlessServices services_;
    Engine engine_{EngineConfig{{}, &registry(), 0, &services_}};
    Recorder raised_;
};

// In the lists 3 is network U, 4 network A and 6 network F. Each case gives the engine three lists
// and checks what the filter keeps, which id is chosen and which networks are started. A list left
// empty still chooses 3.
TEST_F(AdChainsTest, EachKindChoosesItsNetworkFromWhatItsListKeeps) {
    struct Case {
        const char* what;
        Ids banner, inter, video;
        Ids banner_after, inter_after, video_after;
        std::int32_t banner_id, inter_id, video_id;
        int configures;  // network A configured this many times
        Strings initialised;
    };
    // In the last case {3, 9, 3} becomes {3, 3} and {7, 6, 6} becomes {6, 6} with 6 chosen, while
    // {0, -1} empties and falls back to 3. No list names 4, so network A is not configured.
    const Case cases[] = {
        {"the defaults",
         {3},
         {3, 4, 6},
         {3, 4, 6},
         {3},
         {3, 4, 6},
         {3, 4, 6},
         3,
         3,
         3,
         2,
         {"F.initialize", "U.initialize"}},
        {"a banner of network F only: nothing left, network U all the same",
         {6},
         {},
         {},
         {},
         {},
         {},
         3,
         3,
         3,
         0,
         {"U.initialize"}},
        {"5#4 keeps network A for interstitials", {}, {5, 4}, {}, {}, {4}, {}, 3, 4, 3, 1, {}},
        {"a rewarded list naming A configures it alone",
         {},
         {3},
         {4},
         {},
         {3},
         {4},
         3,
         3,
         4,
         1,
         {"U.initialize"}},
        {"3#x#6 left 3; unknown ids go, duplicates stay",
         {3, 9, 3},
         {7, 6, 6},
         {0, -1},
         {3, 3},
         {6, 6},
         {},
         3,
         6,
         3,
         0,
         {"F.initialize", "U.initialize"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdEngine& ad = engine_.create_object("ad_engine").add_component<AdEngine>();
        frames();
        // This is static and would stay true from an earlier case, so each case starts with
        // network A unconfigured.
        AdEngine::is_netA_Configured = false;
        ads_.set("network_a.ready", "false");  // A answers after both its configurations
        ads_.set("network_f.ready", "false");
        ad.bannerPriority = c.banner;
        ad.fulladPriority = c.inter;
        ad.videoadPriority = c.video;
        ads_.clear_calls();
        frames();
        EXPECT_EQ(ad.bannerPriority, c.banner_after);
        EXPECT_EQ(ad.fulladPriority, c.inter_after);
        EXPECT_EQ(ad.videoadPriority, c.video_after);
        EXPECT_EQ(ad.bannerId, c.banner_id);
        EXPECT_EQ(ad.fullAdId, c.inter_id);
        EXPECT_EQ(ad.rewardAdId, c.video_id);
        // Repeats count here: the default lists name 4 for interstitials and for rewarded videos,
        // which gives two configurations.
        EXPECT_EQ(calls_of({"A.configure"}).size(), static_cast<std::size_t>(c.configures));
        // Only the set of initialised networks matters, since several kinds may ask for the same
        // one. Sorting comes first because std::unique removes only neighbouring duplicates.
        Strings initialised = calls_of({"U.initialize", "F.initialize"});
        std::sort(initialised.begin(), initialised.end());
        initialised.erase(std::unique(initialised.begin(), initialised.end()), initialised.end());
        EXPECT_EQ(initialised, c.initialised);
        engine_.destroy(ad.game_object());
        // This frame lets the destroyed engine object go before the next case creates its own.
        frames();
    }
}

TEST_F(AdChainsTest, NetworkAIsConfiguredWithoutPlayerDataAndConsentOnlyAfterThePrivacyNotice) {
    // The privacy flag as the app controller keeps it: missing on a first run, 1 while the
    // notice is to be accepted, 0 once accepted.
    const std::pair<std::optional<int>, const char*> cases[] = {
        {std::nullopt, "0"}, {1, "0"}, {0, "1"}};
    // The case without a flag has to run first: all three share one store, and nothing removes the
    // key once it is set.
    for (const auto& [flag, consent] : cases) {
        SCOPED_TRACE(consent);
        if (flag) prefs::set_int("isPrivacyPolicy", *flag);
        AdEngine::is_netA_Configured = false;
        AdEngine& ad = engine_.create_object("ad_engine").add_component<AdEngine>();
        frames();
        // Only the interstitial list names network A, so exactly one A.configure is expected.
        ad.fulladPriority = {4};
        ad.videoadPriority = {};
        ads_.clear_calls();
        frames();
        // Compares the complete call, so a further field about the player would fail the test.
        EXPECT_EQ(
            calls_of({"A.configure"}),
            Strings{"A.configure " + kAppId + " gdpr=true consent=" + consent +
                    " orientation=all " + kInterZone + " " + kBannerZone + " " + kRewardZone});
        engine_.destroy(ad.game_object());
        frames();
    }
}

// Both lists name network A, so it is configured twice. If its event handlers were then attached
// twice, one filled interstitial would be shown or reported twice.
TEST_F(AdChainsTest, TwoConfigurationsOfNetworkAHandleEachEventOnce) {
    AdEngine& ad = engine_.create_object("ad_engine").add_component<AdEngine>();
    frames();
    AdEngine::is_netA_Configured = false;
    ad.fulladPriority = {4};
    ad.videoadPriority = {4};
    ads_.clear_calls();
    frames(3);
    EXPECT_EQ(calls_of({"A.configure"}).size(), 2u);
    EXPECT_TRUE(AdEngine::is_netA_Configured);
    raised_.take();
    ad.fullAd();
    frames(2);
    // One filled interstitial, shown once.
    EXPECT_EQ(raised_.take(), (Strings{"OnInterLoadingAd", "OnInterAdLoaded"}));
    EXPECT_EQ(calls_of({"A.show"}), Strings{"A.show " + kInterZone});
}

// A failed load passes the request to the next network in the list. However many networks are
// tried, the game hears one OnInterLoadingAd at the start and one OnInterAdLoaded at the end.
TEST_F(AdChainsTest, AnInterstitialChainTriesEachNetworkInTurn) {
    struct Case {
        const char* what;
        Ids list;
        // Setting names and values for the scripted ads; a network without an entry keeps its
        // usual answer.
        std::vector<std::pair<const char*, const char*>> answers;
        Strings calls;
        Strings raised;
    };
    // In the second case network A is in the list but is not asked, because network F has already
    // shown its advert.
    const Case cases[] = {
        {"every network fails: one OnInterAdLoaded after the last",
         {3, 6, 4},
         {{"network_u.load", "fail"}, {"network_f.load", "fail"}, {"network_a.load", "fail"}},
         {"U.load u_interstitial", "F.interstitial " + kFInter, "F.interstitial.load",
          "A.request_interstitial " + kInterZone},
         {"OnInterLoadingAd", "OnInterAdLoaded"}},
        {"network U fails, network F shows",
         {3, 6, 4},
         {{"network_u.load", "fail"}},
         {"U.load u_interstitial", "F.interstitial " + kFInter, "F.interstitial.load",
          "F.interstitial.show", "F.interstitial.dispose"},
         {"OnInterLoadingAd", "OnInterAdLoaded"}},
        {"network A's failure event twice moves the chain once",
         {4, 3},
         {{"network_a.load", "fail2"}, {"network_u.load", "fail"}},
         {"A.request_interstitial " + kInterZone, "U.load u_interstitial"},
         {"OnInterLoadingAd", "OnInterAdLoaded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdEngine& ad = engine_with({}, c.list, {3, 6});
        // Asserting the result stops the test if the scripted ads refuse a setting, instead of
        // letting it run on the usual answers.
        for (const auto& [name, value] : c.answers)
            ASSERT_TRUE(ads_.set(name, value));
        ad.fullAd();
        // Six frames leave time for up to three networks to answer one after another.
        frames(6);
        EXPECT_EQ(calls_of({"U.load", "U.show", "F.interstitial", "A.request", "A.show"}), c.calls);
        EXPECT_EQ(raised_.take(), c.raised);
        // The scripted ads serve all the cases, so the load answers go back to "fill" for the next
        // one.
        for (const auto& [name, value] : c.answers)
            ads_.set(name, name == std::string("network_a.load") ? "fill" : "fill");
        engine_.destroy(ad.game_object());
        frames();
    }
}

// Being not ready differs from failing to load. Network U fails and hands on, but network F is not
// ready, so the chain stops there: network A is not asked and no OnInterAdLoaded follows. The
// rewarded list begins with network F and therefore stops right after OnLoadingAd.
TEST_F(AdChainsTest, ANetworkThatIsNotReadyEndsTheAttemptSilently) {
    // Set before engine_with, so that network F is already unready when the kinds initialise.
    ads_.set("network_f.ready", "false");
    AdEngine& ad = engine_with({}, {3, 6, 4}, {6, 3});
    ads_.set("network_u.load", "fail");
    ad.fullAd();
    frames(4);
    EXPECT_EQ(calls_of({"U.load", "F.", "A.request"}), Strings{"U.load u_interstitial"});
    EXPECT_EQ(raised_.take(), Strings{"OnInterLoadingAd"});
    ad.videoAd();
    frames(4);
    EXPECT_EQ(raised_.take(), Strings{"OnLoadingAd"});
    EXPECT_TRUE(ad.rewardedAd);  // no answer: the reward stays owed to this attempt
}

// The form decides what fullAd does. Form 0 raises its event and asks no network; form 2 plays the
// rewarded chain, though not with a single network in the rewarded list. The other tests use form
// 1, the ordinary interstitial.
TEST_F(AdChainsTest, TheInterstitialsVideoFormPlaysTheRewardedChainWithoutAReward) {
    struct Case {
        const char* what;
        std::int32_t form;
        Ids video;
        const char* load;
        Strings raised;
    };
    const Case cases[] = {
        {"form 0: no network is asked", 0, {3, 6}, "fill", {"OnInterLoadingAd"}},
        {"form 2, one rewarded network: nothing more", 2, {3}, "fill", {"OnInterLoadingAd"}},
        {"form 2, every rewarded network fails",
         2,
         {3, 6},
         "fail",
         {"OnInterLoadingAd", "OnLoadingAd", "OnAdLoaded", "OnSorryPrompt"}},
        {"form 2, a video watched to the end",
         2,
         {3, 6},
         "fill",
         {"OnInterLoadingAd", "OnLoadingAd", "OnAdLoaded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdEngine& ad = engine_with({}, {3}, c.video, c.form);
        // Networks U and F get the same answer, so the outcome does not depend on which one the
        // chain asks first.
        ads_.set("network_u.load", c.load);
        ads_.set("network_f.load", c.load);
        ad.fullAd();
        frames(6);
        EXPECT_EQ(raised_.take(), c.raised);
        // Holds even for the video watched to the end: one played in place of an interstitial
        // earns nothing.
        EXPECT_FALSE(AdEngine::startappReward);
        // The raised event alone would not show that form 0 leaves the networks untouched, so the
        // call list is checked too.
        if (c.form == 0) {
            EXPECT_TRUE(ads_.calls().empty());
        }
        engine_.destroy(ad.game_object());
        frames();
    }
}

// Network U grants when its show completes, network F when a close comes before its activity is
// destroyed, and network A on its reward event. OnSorryPrompt appears when every listed network
// fails to load; a video that was skipped or broke off raises nothing further.
TEST_F(AdChainsTest, ARewardedChainFallsBackNetworkByNetworkAndEachNetworkGrantsByItsRule) {
    struct Case {
        const char* what;
        Ids video;
        std::vector<std::pair<const char*, const char*>> answers;
        Strings raised;
        bool granted;
    };
    // In the last case network A reports its failure twice, yet the chain moves on once, to
    // network U, whose completed show grants the reward.
    const Case cases[] = {
        {"F fails, U fails: OnAdLoaded then OnSorryPrompt",
         {6, 3},
         {{"network_f.load", "fail"}, {"network_u.load", "fail"}},
         {"OnLoadingAd", "OnAdLoaded", "OnSorryPrompt"},
         false},
        {"F fails, U plays to the end",
         {6, 3},
         {{"network_f.load", "fail"}},
         {"OnLoadingAd", "OnAdLoaded"},
         true},
        {"U skipped before the end",
         {3},
         {{"network_u.show", "skip"}},
         {"OnLoadingAd", "OnAdLoaded"},
         false},
        {"U's show fails", {3}, {{"network_u.show", "fail"}}, {"OnLoadingAd", "OnAdLoaded"}, false},
        {"F closed, then its activity destroyed", {6}, {}, {"OnLoadingAd", "OnAdLoaded"}, true},
        {"F's activity destroyed without a close",
         {6},
         {{"network_f.show", "destroy"}},
         {"OnLoadingAd", "OnAdLoaded"},
         false},
        {"F's show throws",
         {6},
         {{"network_f.show", "throw"}},
         {"OnLoadingAd", "OnAdLoaded"},
         false},
        {"A's reward event", {4}, {}, {"OnLoadingAd", "OnAdLoaded"}, true},
        {"A fails twice, then U",
         {4, 3},
         {{"network_a.load", "fail2"}},
         {"OnLoadingAd", "OnAdLoaded"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdEngine& ad = engine_with({}, {3}, c.video);
        for (const auto& [name, value] : c.answers)
            ASSERT_TRUE(ads_.set(name, value));
        ad.videoAd();
        // The reward is marked as owed at once, before a frame has run or a network has answered.
        EXPECT_TRUE(ad.rewardedAd);
        frames(8);
        EXPECT_EQ(raised_.take(), c.raised);
        EXPECT_EQ(AdEngine::startappReward, c.granted);
        // Granting uses up the owed reward, so both flags may not be true together. Without a
        // grant this check accepts either value of rewardedAd.
        EXPECT_FALSE(ad.rewardedAd && c.granted);
        // The flag is static, and the next case would otherwise begin with a reward already
        // granted.
        AdEngine::startappReward = false;
        for (const char* n : {"network_u.load", "network_f.load", "network_a.load"})
            ads_.set(n, "fill");
        // Puts back the show answers a case may have changed: a full view for network U, and for
        // network F the close followed by destruction that earns its reward.
        ads_.set("network_u.show", "complete");
        ads_.set("network_f.show", "close+destroy");
        engine_.destroy(ad.game_object());
        frames();
    }
}

// "reward2" makes network A raise its reward event twice for one video. Clearing the flag in
// between matters: a second grant would otherwise go unnoticed, since the flag would already be
// true.
TEST_F(AdChainsTest, ASecondRewardEventOfOneVideoGrantsNothing) {
    AdEngine& ad = engine_with({}, {3}, {4});
    ads_.set("network_a.show", "reward2");
    ad.videoAd();
    frames(3);
    ASSERT_TRUE(AdEngine::startappReward);
    AdEngine::startappReward = false;  // the reward button's script took it
    frames(3);
    EXPECT_FALSE(AdEngine::startappReward);
    // Nor does a stray event once the reward was taken.
    ads_.raise_a_reward(kRewardZone);
    frames(2);
    EXPECT_FALSE(AdEngine::startappReward);
}

// The close of the first video must not be remembered. The second one is destroyed without a close
// and would wrongly grant if the engine still held the earlier close.
TEST_F(AdChainsTest,
       AfterANetworkFVideoClosedNormallyALaterOneDestroyedWithoutACloseGrantsNothing) {
    AdEngine& ad = engine_with({}, {3}, {6});
    ad.videoAd();
    frames(4);
    ASSERT_TRUE(AdEngine::startappReward);
    AdEngine::startappReward = false;
    ads_.set("network_f.show", "destroy");
    ad.videoAd();
    frames(4);
    EXPECT_FALSE(AdEngine::startappReward);
    EXPECT_FALSE(ad.rewardedAd);
    // Both disposals come before the second video is made, so the engine still holds that second
    // video when it is destroyed below.
    EXPECT_EQ(calls_of({"F.video"}),
              (Strings{"F.video " + kFVideo, "F.video.load", "F.video.show", "F.video.dispose",
                       "F.video.dispose", "F.video " + kFVideo, "F.video.load", "F.video.show"}));
    // The engine's end disposes the network-F video (and interstitial) it still holds.
    ads_.clear_calls();
    // Moves interstitials to network F, so that the engine's end has one of each kind to dispose,
    // the interstitial first.
    ad.fulladPriority = {6};
    ad.fullAd();
    frames(2);
    engine_.destroy(ad.game_object());
    frames();
    EXPECT_EQ(calls_of({"F.video.dispose", "F.interstitial.dispose"}),
              (Strings{"F.interstitial.dispose", "F.video.dispose"}));
}

// The index marks the place in the list, and a failure moves it on, from the end back to 0. With
// {6, 4} both failing, network F fails (index 1), network A fails (index 0), and the second
// request fails on network F again, which leaves index 1 and id 4.
TEST_F(AdChainsTest, TheBannerFallsBackThroughItsListAndWrapsAround) {
    // Two banner requests; each failure moves the choice on, and the next request (or network
    // A's configuration while a banner is wanted) shows the next network's banner.
    const std::string f_banner = "F.banner " + kFBanner + " 50";
    const std::string a_banner = "A.request_banner " + kBannerZone + " bottom";
    struct Case {
        const char* what;
        Ids list;
        Ids failing;
        Strings calls;
        std::int32_t index_after, id_after;
    };
    const Case cases[] = {
        {"one network: a failure keeps it",
         {3},
         {3},
         {"U.show_banner bottom", "U.initialize", "U.show_banner bottom", "U.initialize"},
         0,
         3},
        {"U fails, F is next and shows",
         {3, 6},
         {3},
         {"U.show_banner bottom", f_banner, "F.banner.load", "F.banner.show BOTTOM"},
         1,
         6},
        {"F fails, A is configured and shows at once and again",
         {6, 4},
         {6},
         {f_banner, "F.banner.load", a_banner, a_banner},
         1,
         4},
        {"the last fails: back to the first",
         {6, 4},
         {6, 4},
         {f_banner, "F.banner.load", a_banner, f_banner, "F.banner.load"},
         1,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case the fresh class-wide values that TearDown otherwise provides only
        // between tests.
        registry().reset_values();
        // All three networks are allowed here; the helper's default of {3} would filter networks F
        // and A out of the banner list.
        AdEngine& ad = engine_with(c.list, {}, {}, 1, {3, 4, 6});
        for (std::int32_t id : c.failing) {
            ads_.set(id == 3   ? "network_u.banner"
                     : id == 6 ? "network_f.banner"
                               : "network_a.banner",
                     "fail");
        }
        // The frames between the two requests let the first failure arrive, so the second request
        // starts from the moved index.
        for (int i = 0; i < 2; ++i) {
            ad.UnHideAds();
            frames(3);
        }
        EXPECT_EQ(calls_of({"U.show_banner", "U.initialize", "F.banner", "A.request_banner"}),
                  c.calls);
        EXPECT_EQ(ad.bannerPriorityIndex, c.index_after);
        EXPECT_EQ(ad.bannerId, c.id_after);
        for (const char* n : {"network_u.banner", "network_f.banner", "network_a.banner"})
            ads_.set(n, "fill");
        engine_.destroy(ad.game_object());
        frames();
    }
}

// Network F keeps one view and disposes it when another is requested. Network A collects its
// banners instead: three requests leave three entries in arrayList, and hiding destroys all three.
TEST_F(AdChainsTest, BannersOfNetworksFAndAAreReplacedAndTakenAway) {
    AdEngine& f = engine_with({6}, {}, {}, 1, {3, 4, 6});
    f.UnHideAds();
    f.UnHideAds();  // the first view is disposed before the second is made
    frames(2);
    EXPECT_EQ(calls_of({"F.banner"}),
              (Strings{"F.banner " + kFBanner + " 50", "F.banner.load", "F.banner.dispose",
                       "F.banner " + kFBanner + " 50", "F.banner.load", "F.banner.show BOTTOM"}));
    f.ChangePosition();
    f.ChangePosition();
    EXPECT_EQ(f.currentAdViewPosition, 1);
    f.HideAds();
    // Clears the calls made by hiding, so that the empty list below speaks for ChangePosition
    // alone.
    ads_.clear_calls();
    f.ChangePosition();  // no view: nothing
    EXPECT_TRUE(ads_.calls().empty());
    engine_.destroy(f.game_object());
    frames();

    AdEngine& a = engine_with({4}, {}, {}, 1, {3, 4, 6});
    for (int i = 0; i < 3; ++i)
        a.UnHideAds();
    frames(2);
    EXPECT_EQ(a.arrayList().size(), 3u);
    a.HideAds();
    EXPECT_TRUE(a.arrayList().empty());
    EXPECT_EQ(calls_of({"A.destroy_banner"}).size(), 3u);
    EXPECT_FALSE(a.is_banner);
}

// A request made too early is not lost: is_banner stays true, and the completed configuration
// makes the request itself.
TEST_F(AdChainsTest, NetworkAShowsAWantedBannerOnceItsConfigurationCompletes) {
    AdEngine& ad = engine_.create_object("ad_engine").add_component<AdEngine>();
    ad.BannersdkArray = {4};
    frames();
    AdEngine::is_netA_Configured = false;
    ad.bannerPriority = {4};
    // The default lists also name network A; emptying them leaves the banner list as the one
    // reason to configure it.
    ad.fulladPriority = {};
    ad.videoadPriority = {};
    ad.UnHideAds();  // wanted, network A not ready: nothing requested
    EXPECT_TRUE(ad.is_banner);
    ads_.clear_calls();
    frames(3);
    // Two calls in all, with the banner request last, means one configuration followed by one
    // request.
    EXPECT_EQ(calls_of({"A.configure", "A.request_banner"}).size(), 2u);
    EXPECT_EQ(ads_.calls().back(), "A.request_banner " + kBannerZone + " bottom");
}

// Only the newest log line is read, at the request and after each of two frames, so the steps must
// fall one per frame and nothing else may be logged after them. The space at the end of each text
// is part of the match.
TEST_F(AdChainsTest, NetworkUReportsEachStepToUsageAnalytics) {
    AdEngine& ad = engine_with({}, {3}, {3});
    std::vector<std::string> lines;
    ad.fullAd();
    lines.push_back(log::last_line());
    frames();
    lines.push_back(log::last_line());
    frames();
    lines.push_back(log::last_line());
    EXPECT_EQ(lines, (Strings{"analytics ad_callback AdUnitID_ANDROID=u_interstitial :Load ",
                              "analytics ad_callback AdUnitID_ANDROID=u_interstitial :Show ",
                              "analytics ad_callback AdUnitID_ANDROID=u_interstitial "
                              ":show_complete "}));
}

// Login hands back the answer it already has and asks again; the new answer reaches is_login in a
// later frame. Both first calls therefore return false although the network will say true.
TEST_F(AdChainsTest, LoginReturnsWhatIsKnownWithoutWaiting) {
    ads_.set("social.login", "true");
    AdEngine& ad = engine_.create_object("ad_engine").add_component<AdEngine>();
    EXPECT_FALSE(ad.Login());
    EXPECT_FALSE(ad.Login());  // the first answer has not come yet
    frames();
    EXPECT_TRUE(ad.is_login);
    EXPECT_TRUE(ad.Login());
    ads_.set("social.login", "false");
    // The result is ignored, since the changed answer can be seen only after the next frame.
    ad.Login();
    frames();
    EXPECT_FALSE(ad.is_login);
}

}  // namespace
}  // namespace brimwell
