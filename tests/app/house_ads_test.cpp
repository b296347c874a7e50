// The desktop's house ads in the real game: none without network settings; with network U's
// settings, a banner strip at the bottom of the home menu, an interstitial after a won level
// that the back key closes, and the rewarded card whose bar fills over five seconds, closed
// early for nothing or watched for the reward prompt's 50 coins. The pictures are checked
// pixel by pixel where each creative draws.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/app.h"
#include "app/game.h"
#include "app/runner.h"
#include "app/saved_picture.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"
#include "platform/net/reachability.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

// The teal of the banner and of the cards' title bands (a gradient from "teal" to
// "teal_low"), and the gold of the rewarded card's bar.
bool teal(Rgb p) {
    return p.g - p.r > 60 && p.b - p.r > 60;
}
bool gold(Rgb p) {
    return p.r > 200 && p.g > 150 && p.b < 90;
}

const char* kNetworkU =
    "set settings.network_u.game_id 5550001\n"
    "set settings.network_u.banner_placement banner\n"
    "set settings.network_u.interstitial_placement video\n"
    "set settings.network_u.rewarded_placement rewardedVideo\n";

// The first level's winning stroke.
const char* kWinLevel1 =
    "set home.mode_no 1\n"
    "set level.level_ 1\n"
    "start Lv1\n"
    "frames 1\n"
    "click tutorial-Panel/ok\n"
    "stroke -14 9 9 -9.5 12.2 -14.2\n"
    "until cup_manager.cupCount == 0 max 2400\n";

class HouseAdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game_registry().reset_values();
        log::set_echo(false);
        AppOptions o;
        o.data_dir = fs::path(BRIMWELL_SOURCE_DIR) / "data";
        o.prefs_file = dir_ / "prefs.db";
        o.settings_file = dir_ / "settings.toml";
        app_ = std::make_unique<App>(game_registry(), o);
        ASSERT_NE(app_->picture(), nullptr) << log::last_line();
        play("set platform.internet true\npref-int isPrivacyPolicy 0\n");
    }
    void TearDown() override {
        app_.reset();
        net::set_internet_override(std::nullopt);
        game_registry().reset_values();
        log::close_file();
        log::set_echo(true);
    }

    void play(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        const int code = run_scenario(*app_, in, "house_ads.scn", out, err);
        ASSERT_EQ(code, kScenarioPassed) << err.str();
    }
    fs::path shot(const std::string& name) {
        const fs::path file = dir_ / (name + ".png");
        play("shot " + file.string() + "\n");
        return file;
    }
    // Pixels of the rectangle [x0, x1) x [y0, y1) that pass `test`.
    static int count(const SavedPicture& p, bool (*test)(Rgb), int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(p.at({float(x), float(y)})) ? 1 : 0;
        return n;
    }

    std::unique_ptr<App> app_;
    testing::TempFolder folder_{"house-ads"};
    const std::filesystem::path& dir_ = folder_.path();
};

TEST_F(HouseAdsTest, WithoutNetworkSettingsTheGameIsAdFree) {
    play(
        "start home\n"
        "frames 3\n"
        "call home.help\n"
        "key back\n"
        "frames 3\n"
        "expect field ad_engine AdEngine.is_banner == true\n"
        "expect ads.shown == none\n"
        "call AdCoVideoAdCalling.onVideoAddCalling\n"
        "seconds 6\n"
        "expect ads.shown == none\n"
        "expect active VideoAddCongoPrompt == false\n");
    play(std::string(kWinLevel1) +
         "until active level_complete_panel == true max 120\n"
         "frames 30\n"
         "expect ads.shown == none\n");
}

TEST_F(HouseAdsTest, TheBannerStripSitsAtTheBottomOfTheHomeMenu) {
    // The home scene asks for its banner before network U is ready; the next request (back
    // from help) shows it.
    play(std::string(kNetworkU) +
         "start home\n"
         "frames 3\n"
         "expect ads.shown == none\n"
         "call home.help\n"
         "key back\n"
         "frames 2\n"
         "expect ads.shown == banner\n");
    const SavedPicture home(shot("banner"));
    ASSERT_TRUE(home.loaded()) << IMG_GetError();
    // The strip's teal across the bottom band, none of it higher up.
    EXPECT_GT(count(home, teal, 400, 680, 880, 706), 8000);
    EXPECT_EQ(count(home, teal, 300, 150, 980, 600), 0);
    // Help opened: the banner goes, and presses beneath it still reach the menu.
    play("call home.help\nframes 1\nexpect ads.shown == none\n");
}

TEST_F(HouseAdsTest, AWonLevelShowsTheInterstitialWhichTheBackKeyCloses) {
    play(std::string(kNetworkU) + kWinLevel1 +
         "until ads.shown == interstitial max 120\n"
         "frames 20\n");
    const SavedPicture inter(shot("interstitial"));
    ASSERT_TRUE(inter.loaded()) << IMG_GetError();
    // The card's title band, and the veil darkening the level's sky at the edges.
    EXPECT_GT(count(inter, teal, 300, 120, 980, 180), 30000);
    const Rgb corner = inter.at({20, 400});
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 120);
    play(
        "key back\n"
        "frames 2\n"
        "expect ads.shown == none\n"
        "expect active level_complete_panel == true\n");
}

TEST_F(HouseAdsTest, TheRewardedCardFillsItsBarAndPaysOnlyWhenWatchedToTheEnd) {
    // The bar's gold, measured on its row.
    const auto filled = [](const SavedPicture& p) { return count(p, gold, 330, 578, 950, 592); };
    play(std::string(kNetworkU) +
         "start home\n"
         "frames 3\n"
         "call AdCoVideoAdCalling.onVideoAddCalling\n"
         "frames 3\n"
         "expect ads.shown == video\n"
         "seconds 1\n");
    const SavedPicture early(shot("video_1s"));
    play("seconds 2\n");
    const SavedPicture later(shot("video_3s"));
    ASSERT_TRUE(early.loaded() && later.loaded()) << IMG_GetError();
    EXPECT_GT(filled(early), 500);
    EXPECT_GT(filled(later), filled(early) * 2);
    // Watched to the end: the card goes and the prompt pays 50 at home.
    play(
        "seconds 2.5\n"
        "expect ads.shown == none\n"
        "expect active VideoAddCongoPrompt == true\n"
        "expect text VideoAddCongoPrompt/videoBg/videoAmount == 50\n"
        "click VideoAddCongoPrompt/videoBg/okBtn\n"
        "expect pref Total_money == 50\n"
        "expect text reward_bar/video_coins == 50\n"
        "expect active VideoAddCongoPrompt == false\n");
    // Closed early with the back key: a skip, no prompt, nothing paid.
    play(
        "call AdCoVideoAdCalling.onVideoAddCalling\n"
        "frames 3\n"
        "expect ads.shown == video\n"
        "seconds 2\n"
        "key back\n"
        "frames 3\n"
        "expect ads.shown == none\n"
        "seconds 1\n"
        "expect active VideoAddCongoPrompt == false\n"
        "expect pref Total_money == 50\n");
}

}  // namespace
}  // namespace brimwell
