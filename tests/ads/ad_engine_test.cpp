// The ad engine's surface as the game uses it: the current engine, the four operations safe
// at any time, and the notifications each raises for the state it finds (internet or not,
// network lists set or not, the interstitial's form).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/ad_engine.h"
#include "ads/ads_test_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/services.h"
#include "platform/log/log.h"
#include "platform/net/reachability.h"
#include "platform/settings/settings.h"

namespace brimwell {
namespace {

using Ids = std::vector<std::int32_t>;
using Raised = std::vector<std::string>;

// Returned by reference because the fixture passes this registry's address to its engine.
const Registry& registry() {
    return ads_registry();
}

// Each test gets a fresh engine, but the current-engine handle, the notifications and the internet
// override are shared by the whole process. A test that changes one of these has to put it back,
// or the next test starts from it.
class AdEngineTest : public ::testing::Test {
  protected:
    void SetUp() override { log::set_echo(false); }
    // Runs before the fixture's members are destroyed, so the handle is emptied while the engine
    // and its objects still exist.
    void TearDown() override {
        net::set_internet_override(std::nullopt);
        AdEngine::_instance.reset();
    }

    // An engine object made as a scene makes it; `started` runs the frame that starts it.
    AdEngine& make_engine(bool started = true, std::string name = "AdEngine") {
        AdEngine& ad = engine.create_object(std::move(name)).add_component<AdEngine>();
        // The default network lists come with this frame. With `started` false they stay empty
        // until the test runs a frame itself.
        if (started) engine.frame(1.0f / 60);
        return ad;
    }
    static void online(bool on) { net::set_internet_override(on); }

    // Declared before the engine, which keeps a pointer to it: members are destroyed in reverse
    // order, so the services outlast the engine.
    HeadlessServices services;
    Engine engine{EngineConfig{{}, &registry(), 0, &services}};
    Recorder recorder;
};

TEST_F(AdEngineTest, EachNewEngineBecomesTheCurrentOneWhenCreated) {
    AdEngine& first = make_engine(false);
    EXPECT_EQ(AdEngine::_instance.get(), &first);
    AdEngine& second = make_engine(false, "AdEngine 2");
    EXPECT_EQ(AdEngine::_instance.get(), &second);
    // Once its object is gone the handle reads empty; nothing points at freed memory.
    engine.destroy(second.game_object());
    // The handle is checked only after a frame has followed the destroy; the test says nothing
    // about its value in between.
    engine.frame(1.0f / 60);
    // The first engine still exists here, yet it does not become current again: the handle stays
    // empty until another engine is made.
    EXPECT_EQ(AdEngine::_instance.get(), nullptr);
}

// The lists are checked on both sides of one frame, which shows that the defaults come with the
// start and not with the component's creation.
TEST_F(AdEngineTest, SceneStartGivesTheDefaultListsAndKeepsTheScreenAwake) {
    AdEngine& ad = make_engine(false);
    EXPECT_TRUE(ad.bannerPriority.empty());
    EXPECT_TRUE(ad.fulladPriority.empty());
    EXPECT_TRUE(ad.videoadPriority.empty());
    EXPECT_FALSE(services.screen_awake);
    engine.frame(1.0f / 60);
    EXPECT_EQ(ad.bannerPriority, (Ids{3}));
    EXPECT_EQ(ad.fulladPriority, (Ids{3, 4, 6}));
    EXPECT_EQ(ad.videoadPriority, (Ids{3, 4, 6}));
    EXPECT_TRUE(services.screen_awake);
}

TEST_F(AdEngineTest, OperationsRaiseTheNotificationsOfTheStateTheyFind) {
    // Rows are filled by position. `op` and `raised` have no default, so every row must spell out
    // `form` and `rewarded` before them, while `rewarded_after` can be left off.
    struct Case {
        const char* what;
        bool internet;
        bool started;           // the lists hold their defaults
        std::int32_t form = 1;  // fulladType
        Ids rewarded{};         // replaces the rewarded list when not empty
        void (AdEngine::*op)();
        Raised raised;
        bool rewarded_after = false;
    };
    // The order within `raised` counts. In form 2 the default rewarded list 3, 4, 6 gives
    // OnInterLoadingAd and then OnLoadingAd, while the list 3 alone gives only the first. Without
    // lists, videoAd is silent online but still raises OnSorryPrompt offline.
    const Case cases[] = {
        {"fullAd offline", false, true, 1, {}, &AdEngine::fullAd, {}},
        {"fullAd online", true, true, 1, {}, &AdEngine::fullAd, {"OnInterLoadingAd"}},
        {"fullAd online before the lists",
         true,
         false,
         1,
         {},
         &AdEngine::fullAd,
         {"OnInterLoadingAd"}},
        {"fullAd with interstitials off",
         true,
         true,
         0,
         {},
         &AdEngine::fullAd,
         {"OnInterLoadingAd"}},
        {"fullAd of an unknown form", true, true, 7, {}, &AdEngine::fullAd, {"OnInterLoadingAd"}},
        {"fullAd in video form",
         true,
         true,
         2,
         {},
         &AdEngine::fullAd,
         {"OnInterLoadingAd", "OnLoadingAd"}},
        {"fullAd in video form, one rewarded network",
         true,
         true,
         2,
         {3},
         &AdEngine::fullAd,
         {"OnInterLoadingAd"}},
        {"fullAd in video form offline", false, true, 2, {}, &AdEngine::fullAd, {}},
        {"videoAd offline", false, true, 1, {}, &AdEngine::videoAd, {"OnSorryPrompt"}},
        {"videoAd offline before the lists",
         false,
         false,
         1,
         {},
         &AdEngine::videoAd,
         {"OnSorryPrompt"}},
        {"videoAd online", true, true, 1, {}, &AdEngine::videoAd, {"OnLoadingAd"}, true},
        {"videoAd online before the lists", true, false, 1, {}, &AdEngine::videoAd, {}},
        {"HideAds", true, true, 1, {}, &AdEngine::HideAds, {}},
        {"HideAds before the lists", false, false, 1, {}, &AdEngine::HideAds, {}},
        {"UnHideAds", true, true, 1, {}, &AdEngine::UnHideAds, {}},
        {"UnHideAds before the lists", true, false, 1, {}, &AdEngine::UnHideAds, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Engines of earlier rows are not destroyed, so they pile up in the scene. The operation
        // is therefore called on this row's own engine, not looked up by name.
        AdEngine& ad = make_engine(c.started, c.what);
        ad.fulladType = c.form;
        // Set after the starting frame, which would otherwise fill in the defaults. As an empty
        // list means "leave it alone", a row cannot ask for a started engine with no rewarded
        // network.
        if (!c.rewarded.empty()) ad.videoadPriority = c.rewarded;
        online(c.internet);
        // Drops whatever was raised while the row was being set up, so that only the operation's
        // own notifications are compared.
        recorder.take();
        EXPECT_NO_THROW((ad.*c.op)());
        EXPECT_EQ(recorder.take(), c.raised);
        EXPECT_EQ(ad.rewardedAd, c.rewarded_after);
    }
}

TEST_F(AdEngineTest, EveryFullAdIsAnAttemptOfItsOwnFromTheFirstNetwork) {
    AdEngine& ad = make_engine();
    online(true);
    // Index 2 and id 6 are the last place in the default list 3, 4, 6, as if an earlier attempt
    // had got that far. Each call must go back to index 0, id 3.
    ad.fullAdPriorityIndex = 2;
    ad.fullAdId = 6;
    for (int i = 0; i < 3; ++i)
        ad.fullAd();
    EXPECT_EQ(recorder.take(),
              (Raised{"OnInterLoadingAd", "OnInterLoadingAd", "OnInterLoadingAd"}));
    EXPECT_EQ(ad.fullAdPriorityIndex, 0);
    EXPECT_EQ(ad.fullAdId, 3);
}

TEST_F(AdEngineTest, AnInterstitialAttemptTakesBackARewardNotYetEarned) {
    AdEngine& ad = make_engine();
    online(true);
    // The order differs from the default so that id 6 can only come from the head of this list;
    // the default would give 3.
    ad.videoadPriority = {6, 3};
    ad.videoAd();
    EXPECT_TRUE(ad.rewardedAd);
    EXPECT_EQ(ad.rewardAdId, 6);
    ad.fullAd();
    EXPECT_FALSE(ad.rewardedAd);
}

// No internet override is set here: the banner flag is expected to follow the banner list and the
// last call, whatever the connection.
TEST_F(AdEngineTest, BannersAreWantedOnlyWithABannerNetworkAndForgottenWhenHidden) {
    AdEngine& ad = make_engine(false);
    ad.UnHideAds();  // no banner network yet
    EXPECT_FALSE(ad.is_banner);
    ad.HideAds();
    ad.HideAds();  // twice, with no banner: no effect, no error
    EXPECT_FALSE(ad.is_banner);
    engine.frame(1.0f / 60);
    ad.UnHideAds();
    EXPECT_TRUE(ad.is_banner);
    ad.UnHideAds();
    EXPECT_TRUE(ad.is_banner);
    ad.HideAds();
    EXPECT_FALSE(ad.is_banner);
    ad.bannerPriority.clear();  // the ad service named no banner network
    ad.UnHideAds();
    EXPECT_FALSE(ad.is_banner);
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(AdEngineTest, ButtonsReachTheOperationsByName) {
    // The returned engine is not needed, since the operations are found by component and operation
    // name.
    make_engine();
    online(false);
    EXPECT_TRUE(engine.call_operation("AdEngine", "videoAd", nullptr));
    EXPECT_TRUE(engine.call_operation("AdEngine", "fullAd", nullptr));
    EXPECT_TRUE(engine.call_operation("AdEngine", "UnHideAds", nullptr));
    EXPECT_TRUE(engine.call_operation("AdEngine", "HideAds", nullptr));
    // Of the four calls only videoAd raises anything offline; fullAd stays silent.
    EXPECT_EQ(recorder.take(), (Raised{"OnSorryPrompt"}));
}

TEST_F(AdEngineTest, AHandlerThatThrowsDoesNotStopTheOthersNorTheCaller) {
    AdEngine& ad = make_engine();
    online(false);
    const auto bad =
        AdEngine::OnSorryPrompt.add([] { throw std::runtime_error("prompt panel missing"); });
    Recorder after;  // added after the throwing handler
    EXPECT_NO_THROW(ad.videoAd());
    EXPECT_EQ(after.take(), (Raised{"OnSorryPrompt"}));
    EXPECT_EQ(log::last_line(), "Error prompt panel missing");
    // The notification outlives this test, so a handler left on it would throw in later ones.
    AdEngine::OnSorryPrompt.remove(bad);
}

TEST_F(AdEngineTest, NotificationsKeepTheirHandlersAcrossEnginesAndSceneLoads) {
    AdEngine& first = make_engine();
    online(false);
    first.videoAd();
    engine.destroy(first.game_object());
    engine.frame(1.0f / 60);
    AdEngine& second = make_engine(true, "AdEngine 2");
    AdEngine::_instance->videoAd();
    EXPECT_EQ(&*AdEngine::_instance, &second);
    // One entry from each engine, though the recorder subscribed only once, before either engine
    // was made.
    EXPECT_EQ(recorder.take(), (Raised{"OnSorryPrompt", "OnSorryPrompt"}));
}

// The networks' ids are used only in their own shapes; another value reads as no id at all.
TEST(AdNetworkIds, AreUsedOnlyInTheirShapes) {
    Settings& s = settings::current();
    // The settings are shared by the process and this test has no fixture, so it keeps a full copy
    // and puts it back at the end. The checks are all EXPECTs, which carry on after a failure, so
    // the restore is still reached.
    const Settings saved = s;
    log::set_echo(false);
    const std::string hex18 = "0123456789abcdef01", digits16 = "0123456789012345";
    // A zone is "vz" and 18 lower-case hex digits, so 19 or 17 digits, upper case or a "g" are
    // refused. A placement is 16 digits, "_" and 16 digits. An app id is "app" and 18 hex digits,
    // and even a trailing space spoils it.
    const struct {
        std::string value;
        bool kept;
    } zones[] = {{"vz" + hex18, true},
                 {"", true},  // no id: stays empty, no complaint
                 {"vz" + hex18 + "0", false},
                 {"vz" + hex18.substr(1), false},
                 {"vz0123456789ABCDEF01", false},  // upper case
                 {"xz" + hex18, false},
                 {"vz0123456789abcdeg01", false}},
      placements[] = {{digits16 + "_" + digits16, true},
                      {digits16 + "-" + digits16, false},
                      {digits16 + "_" + digits16.substr(1), false},
                      {digits16 + "_" + digits16 + "7", false},
                      {"012345678901234a_" + digits16, false}},
      apps[] = {{"app" + hex18, true}, {"ap" + hex18, false}, {"app" + hex18 + " ", false}};
    for (const auto& c : zones) {
        SCOPED_TRACE(c.value);
        // The same value goes into all three zones, so each row checks all three readers.
        s.network_a.interstitial_zone = s.network_a.banner_zone = s.network_a.rewarded_zone =
            c.value;
        const std::string want = c.kept ? c.value : "";
        EXPECT_EQ(Constants::InterstitialZoneID(), want);
        EXPECT_EQ(Constants::AdViewZoneID(), want);
        EXPECT_EQ(Constants::CurrencyZoneID(), want);
    }
    for (const auto& c : placements) {
        SCOPED_TRACE(c.value);
        s.network_f.banner_placement = s.network_f.interstitial_placement =
            s.network_f.rewarded_placement = c.value;
        const std::string want = c.kept ? c.value : "";
        EXPECT_EQ(Constants::FBannerPlacement(), want);
        EXPECT_EQ(Constants::FInterstitialPlacement(), want);
        EXPECT_EQ(Constants::FRewardedPlacement(), want);
    }
    for (const auto& c : apps) {
        SCOPED_TRACE(c.value);
        s.network_a.app_id = c.value;
        EXPECT_EQ(Constants::AppID(), c.kept ? c.value : "");
    }
    s = saved;
}

}  // namespace
}  // namespace brimwell
