// The whole program against the real HTTPS ad service: the settings name the service and its
// CA, and the home scene's ad engine, started as a player starts the game, sends its GET and
// its three posts with the form of this machine, and applies the replies.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "ads/ad_engine.h"
#include "app/app.h"
#include "app/game.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/host/desktop_host.h"
#include "platform/log/log.h"
#include "platform/net/ad_service_fixture.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

TEST(AppAdService, TheHomeScenesEngineAsksTheServiceOfTheSettings) {
    testing::AdServiceProcess service;
    service.reply("/sdk/banner.aspx", testing::AdReply::text("3"));
    // Parsed as the list {4, 3} and the form 2. Both differ from the engine's defaults, 3, 4, 6
    // and form 1, so seeing them proves that the reply was applied.
    service.reply("/sdk/inter.aspx", testing::AdReply::text("4#3~2"));
    service.reply("/sdk/reward.aspx", testing::AdReply::text("6#3"));
    service.reply("/android/jsads1.aspx", testing::AdReply::text("ok"));
    const testing::TempFolder dir("app-ads");
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and closed before the app reads the file.
    std::ofstream(dir / "settings.toml") << "[ad_service]\nbase_url = \"" << service.url()
                                         << "\"\nca_file = \"" << service.ca_file() << "\"\n";
    // With no option given, permissions replaces the whole mode, leaving read and write for the
    // owner and nothing for group or others.
    std::filesystem::permissions(dir / "settings.toml", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_write);
    log::set_echo(false);
    game_registry().reset_values();
    {
        // The app lives in this inner block so that it is gone before the instance is reset and
        // the log file closed below.
        AppOptions o;
        o.data_dir = std::string(BRIMWELL_SOURCE_DIR) + "/data";
        o.prefs_file = dir / "prefs.db";
        o.settings_file = dir / "settings.toml";
        App app(game_registry(), o);
        ASSERT_TRUE(app.start("home"));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        AdEngine* ad = nullptr;
        while (std::chrono::steady_clock::now() < end) {
            app.engine().frame(1.0f / 60);
            // Read again after every frame, because the pointer is null until an engine has set
            // the instance.
            ad = AdEngine::_instance.get();
            // Waits for signs that the defaults cannot give: form 2 instead of 1, and two rewarded
            // ids instead of three. The banner is left out because its reply, 3, equals its
            // default. The request count covers the GET, whose reply shows in none of these
            // fields. If time runs out the loop just ends, and the expectations below report what
            // is lacking.
            if (ad != nullptr && ad->fulladType == 2 && ad->videoadPriority.size() == 2 &&
                service.requests().size() == 4)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_NE(ad, nullptr);
        EXPECT_EQ(ad->bannerPriority, (std::vector<std::int32_t>{3}));
        EXPECT_EQ(ad->fulladPriority, (std::vector<std::int32_t>{4, 3}));
        EXPECT_EQ(ad->fulladType, 2);
        EXPECT_EQ(ad->videoadPriority, (std::vector<std::int32_t>{6, 3}));

        // A multiset ignores the order of arrival, which is not fixed for requests that run at
        // once, yet still counts repeats: a path asked twice would fail the comparison.
        std::multiset<std::string> got;
        for (const auto& r : service.requests()) {
            got.insert(r.method + " " + r.path);
            // The GET is counted above but carries no form to compare.
            if (r.method != "POST") continue;
            std::vector<std::string> names;
            for (const auto& f : r.fields)
                names.push_back(f.first);
            // This has to be an ASSERT: the checks below index fields up to 5, which is only valid
            // once the seven names are known to be there.
            ASSERT_EQ(names, (std::vector<std::string>{"id", "AppId", "appver", "osver", "model",
                                                       "appname", "language"}))
                << r.path;
            EXPECT_EQ(r.fields[0].first, "id");
            // Compared while the app is still running, since the identifier comes from its host's
            // records. The values of osver, model and language depend on the machine, so only
            // their names are checked.
            EXPECT_EQ(r.fields[0].second, app.desktop_host()->records().device_id());
            EXPECT_EQ(r.fields[1], (std::pair<std::string, std::string>{"AppId", "1104"}));
            EXPECT_EQ(r.fields[2], (std::pair<std::string, std::string>{"appver", version()}));
            EXPECT_EQ(r.fields[5], (std::pair<std::string, std::string>{"appname", "Brimwell"}));
        }
        EXPECT_EQ(got,
                  (std::multiset<std::string>{"GET /android/jsads1.aspx", "POST /sdk/banner.aspx",
                                              "POST /sdk/inter.aspx", "POST /sdk/reward.aspx"}));
    }
    AdEngine::_instance.reset();
    log::close_file();
    log::set_echo(true);
}

}  // namespace
}  // namespace brimwell
