// The desktop's house networks: each is ready only with its settings filled in, serves only the
// placements and zones it was given, and a creatives file that is missing or wrong is one log
// line naming the file and the entry, after which nothing ever fills.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/adsdk/house_ads.h"
#include "platform/log/log.h"
#include "platform/settings/settings.h"
#include "support/temp_folder.h"

namespace brimwell::adsdk {
namespace {

namespace fs = std::filesystem;

// The source tree's own data folder, so the tests that use it need its creatives file to load.
const fs::path kData = fs::path(BRIMWELL_SOURCE_DIR) / "data";

// The settings are installed by pointer, so a test can fill in settings_ after SetUp, but must do
// so before it builds its HouseAds. TearDown withdraws the pointer before the member is destroyed.
class HouseAdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_echo(false);
        settings::install(&settings_);
    }
    void TearDown() override { settings::install(nullptr); }

    Settings settings_;
};

// Records what network U answers.
struct Heard : UListener {
    // Answers in order of arrival, each an outcome and a placement, so one comparison checks
    // content, order and the absence of extras. Clicks and error texts are not kept.
    std::vector<std::string> answers;
    void ad_loaded(const std::string& p) override { answers.push_back("loaded " + p); }
    void ad_failed_to_load(const std::string& p, const std::string&, const std::string&) override {
        answers.push_back("failed " + p);
    }
    void show_failure(const std::string& p, const std::string&, const std::string&) override {
        answers.push_back("show failed " + p);
    }
    void show_start(const std::string& p) override { answers.push_back("start " + p); }
    void show_click(const std::string&) override {}
    void show_complete(const std::string& p, ShowCompletion s) override {
        // Any state other than completed is recorded as skipped.
        answers.push_back(std::string(s == ShowCompletion::completed ? "completed " : "skipped ") +
                          p);
    }
};

TEST_F(HouseAdsTest, EachNetworkIsReadyOnlyWithItsSettings) {
    struct Case {
        const char* what;
        Settings::NetworkU u;
        Settings::NetworkF f;
        Settings::NetworkA a;
        bool u_ready, f_ready, a_configured;
    };
    // The networks differ in what they need: U is ready with its game id alone and not with
    // placements alone, F with a single placement, A only with its app id and all three zones.
    // Each case fills one network, so the other two must stay unready.
    const Case cases[] = {
        {"no settings", {}, {}, {}, false, false, false},
        {"U's game id alone", {"5550001", "", "", ""}, {}, {}, true, false, false},
        {"U's placements without its game id", {"", "b", "i", "r"}, {}, {}, false, false, false},
        {"one F placement",
         {},
         {"", "", "1111222233334444_0000000000000003"},
         {},
         false,
         true,
         false},
        {"A without a zone",
         {},
         {},
         {"app0123456789abcdef01", "vz1", "vz2", ""},
         false,
         false,
         false},
        {"A with its id and zones",
         {},
         {},
         {"app0123456789abcdef01", "vz1", "vz2", "vz3"},
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings_.network_u = c.u;
        settings_.network_f = c.f;
        settings_.network_a = c.a;
        // Built anew for each case, after the settings are in place, so no readiness carries over
        // from the case before.
        HouseAds house(kData);
        bool configured = false;
        AEvents events;
        events.configuration_completed = [&](const std::vector<std::string>& zones) {
            // The event alone is not enough: an empty zone list counts as not configured.
            configured = !zones.empty();
        };
        // Subscribed before configure is called, so that the answer delivered by the poll finds
        // its listener.
        house.network_a().subscribe(events);
        house.network_u().initialize();
        house.network_f().initialize();
        house.network_a().configure(c.a.app_id, AOptions{},
                                    {c.a.interstitial_zone, c.a.banner_zone, c.a.rewarded_zone});
        EXPECT_FALSE(house.network_u().initialized());  // answers come at a poll, not in the call
        house.poll(1.0f / 60);
        EXPECT_EQ(house.network_u().initialized(), c.u_ready);
        EXPECT_EQ(house.network_f().is_initialized(), c.f_ready);
        EXPECT_EQ(configured, c.a_configured);
    }
}

TEST_F(HouseAdsTest, NetworkUFillsOnlyItsOwnPlacementsAndTheCardEndsByTimeOrBySkip) {
    // Only \"video\" and \"rewardedVideo\" are named as placements, which makes \"other\" below a
    // placement the network was not given.
    settings_.network_u = {"5550001", "", "video", "rewardedVideo"};
    HouseAds house(kData);
    ASSERT_NE(house.overlay(), nullptr);
    auto heard = std::make_shared<Heard>();
    NetworkU& u = house.network_u();
    u.initialize();
    // A poll of zero seconds delivers waiting answers without moving a card's time on.
    house.poll(0);
    u.load("other", heard);
    u.load("rewardedVideo", heard);
    house.poll(0);
    EXPECT_EQ(heard->answers, (std::vector<std::string>{"failed other", "loaded rewardedVideo"}));
    heard->answers.clear();
    u.show("rewardedVideo", heard);
    EXPECT_TRUE(house.overlay()->video_shown());
    // 240 polls of 1/60 s make four seconds. The 61 polls after them bring the total to about 5.02
    // s, so the card must end in between; the one poll beyond five seconds leaves room for
    // rounding in the summed steps.
    for (int i = 0; i < 4 * 60; ++i)
        house.poll(1.0f / 60);
    EXPECT_TRUE(house.overlay()->video_shown());  // four seconds: not yet
    for (int i = 0; i < 61; ++i)
        house.poll(1.0f / 60);
    EXPECT_FALSE(house.overlay()->video_shown());
    // The completion is read after one more poll, since the card may have ended in the last poll
    // of the loop.
    house.poll(0);
    EXPECT_EQ(heard->answers,
              (std::vector<std::string>{"start rewardedVideo", "completed rewardedVideo"}));
    heard->answers.clear();
    // Shown again and closed early with the close button: a skip.
    u.show("rewardedVideo", heard);
    // One second is well short of the card's end, so the close button, not the time, is what ends
    // it.
    house.poll(1.0f);
    house.overlay()->click(house.overlay()->close_button());
    house.poll(0);
    EXPECT_EQ(heard->answers,
              (std::vector<std::string>{"start rewardedVideo", "skipped rewardedVideo"}));
    // A press beside the close button does not close the interstitial.
    u.show("video", heard);
    house.overlay()->click({0, 0});
    EXPECT_TRUE(house.overlay()->interstitial_shown());
    // The back action does close the interstitial, unlike the stray press.
    house.overlay()->back();
    EXPECT_FALSE(house.overlay()->interstitial_shown());
}

TEST_F(HouseAdsTest, ABadCreativesFileIsNamedInTheLogAndNothingFills) {
    const testing::TempFolder folder("house");
    const fs::path& dir = folder.path();
    fs::create_directories(dir / "ads");
    // Each text breaks at a different depth: no JSON at all, a missing entry, a size below its
    // range, and a length above it. In the third, the banner's -1 is reported although the empty
    // interstitial and video entries are incomplete too, so the complaint expected is the first
    // one met.
    const std::pair<const char*, const char*> cases[] = {
        {"", "is not JSON"},
        {R"({"banner": {"sprite": "ads_banner", "size": [600, 64]}})", "no \"interstitial\""},
        {R"({"banner": {"sprite": "ads_banner", "size": [600, -1]}, "interstitial": {},
             "video": {}})",
         "banner.size is outside 1..2000"},
        {R"({"banner": {"sprite": "b", "size": [1, 1]}, "interstitial": {"sprite": "c",
             "size": [1, 1]}, "video": {"sprite": "c", "size": [1, 1], "seconds": 600}})",
         "video.seconds is outside 1..60"},
    };
    // Network U gets full settings, so a failed load below comes from the creatives file and not
    // from a missing id or placement.
    settings_.network_u = {"5550001", "", "video", "rewardedVideo"};
    for (const auto& [text, complaint] : cases) {
        SCOPED_TRACE(complaint);
        // Opening the stream empties the file, so each case replaces the last one's text. The
        // temporary stream closes at the end of this statement, which puts the text on disk before
        // HouseAds reads it.
        std::ofstream(dir / "ads" / "house.json") << text;
        HouseAds house(dir);
        // Without creatives there is no overlay, yet the networks still take calls and answer
        // them, so callers must check overlay() for null before using it.
        EXPECT_EQ(house.overlay(), nullptr);
        EXPECT_NE(log::last_line().find((dir / "ads" / "house.json").string()), std::string::npos);
        EXPECT_NE(log::last_line().find(complaint), std::string::npos) << log::last_line();
        auto heard = std::make_shared<Heard>();
        house.network_u().initialize();
        house.poll(0);
        house.network_u().load("video", heard);
        house.poll(0);
        // Exactly one answer: the load fails once, at the poll, and is not left waiting.
        EXPECT_EQ(heard->answers, std::vector<std::string>{"failed video"});
    }
}

}  // namespace
}  // namespace brimwell::adsdk
