// What the program sets up for the ad engine: its HTTP client, made from the settings (a private
// CA through [ad_service] ca_file) and moved on by the engine's frames alone, and the device
// details read from the desktop host's file and the program's version.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/app.h"
#include "app/game.h"
#include "platform/host/desktop_host.h"
#include "platform/host/device_details.h"
#include "platform/host/host_activity.h"
#include "platform/log/log.h"
#include "platform/net/ad_service_fixture.h"
#include "platform/net/http_client.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

TEST(HttpFrames, TheAppsClientTrustsTheSettingsCaAndMovesOnWithEachFrame) {
    testing::AdServiceProcess service;
    service.reply("/android/jsads1.aspx", testing::AdReply::text("hello"));
    const testing::TempFolder dir("http-frames");
    std::ofstream(dir / "settings.toml")
        << "[ad_service]\nca_file = \"" << service.ca_file() << "\"\n";
    std::filesystem::permissions(dir / "settings.toml", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_write);
    log::set_echo(false);
    {
        AppOptions o;
        o.data_dir = std::string(BRIMWELL_SOURCE_DIR) + "/tests/fixtures/runner";
        o.prefs_file = dir / "prefs.db";
        o.settings_file = dir / "settings.toml";
        App app(game_registry(), o);
        const auto r = net::http_client().get(service.url() + "/android/jsads1.aspx");
        int frames = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!r->done && std::chrono::steady_clock::now() < end) {
            app.engine().frame(1.0f / 60.0f);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(r->done);
        EXPECT_TRUE(r->ok) << r->error;
        EXPECT_EQ(r->body, "hello");
        EXPECT_GE(frames, 1);
    }
    log::close_file();
    log::set_echo(true);
}

TEST(AppDeviceDetails, IdentifierIsTheHostsAndVersionTheProgramsForAsLongAsTheAppRuns) {
    const testing::TempFolder dir("device");
    log::set_echo(false);
    {
        AppOptions o;
        o.data_dir = std::string(BRIMWELL_SOURCE_DIR) + "/tests/fixtures/runner";
        o.prefs_file = dir / "prefs.db";
        o.settings_file = dir / "settings.toml";
        App app(game_registry(), o);
        const host::DeviceDetails d = host::read_device_details();
        ASSERT_NE(app.desktop_host(), nullptr);
        EXPECT_EQ(d.deviceId, app.desktop_host()->records().device_id());
        EXPECT_EQ(d.deviceId.size(), 32u);
        EXPECT_EQ(d.versionName, version());
        EXPECT_EQ(d.appname, "Brimwell");
    }
    // Once the app is gone, nothing is read from a closed file.
    EXPECT_EQ(host::read_device_details().deviceId, "");

    // Behind another host there is no identifier: the reading stops there, after the version.
    {
        NullHost other;
        AppOptions o;
        o.data_dir = std::string(BRIMWELL_SOURCE_DIR) + "/tests/fixtures/runner";
        o.prefs_file = dir / "prefs.db";
        o.settings_file = dir / "settings.toml";
        o.host = &other;
        App app(game_registry(), o);
        ASSERT_EQ(app.desktop_host(), nullptr);
        const host::DeviceDetails d = host::read_device_details();
        EXPECT_EQ(d.versionName, version());
        EXPECT_EQ(d.deviceId + d.appname, "");
    }
    log::close_file();
    log::set_echo(true);
}

}  // namespace
}  // namespace brimwell
