// The ad engine against the real ad service on loopback (HTTPS, a certificate made for the
// run): at creation the GET of its `url`, at scene start the three posts, each with the seven
// form fields in order; each reply applied only when its request succeeded, then the kind
// initialised on what it holds. A table of replies, good, odd and failing.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "ads/ad_engine.h"
#include "ads/ads_test_support.h"
#include "platform/adsdk/ad_pump.h"
#include "platform/adsdk/scripted_ads.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/services.h"
#include "platform/host/device_details.h"
#include "platform/host/host_records.h"
#include "platform/log/log.h"
#include "platform/net/ad_service_fixture.h"
#include "platform/net/http_client.h"
#include "platform/settings/settings.h"

namespace brimwell {
namespace {

using testing::AdReply;
using Ids = std::vector<std::int32_t>;

const Registry& registry() {
    return ads_registry();
}

class AdServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_echo(false);
        settings::install(&settings_);
        net::HttpClient::Options options;
        options.ca_file = service_.ca_file();
        // A silent service gives up within the test's patience, as it would after 30 s.
        options.total_timeout_ms = 1500;
        client_ = std::make_unique<net::HttpClient>(options);
        net::set_http_client(client_.get());
        adsdk::install(&ads_);
        host::DeviceSources device;
        device.records = records_.get();
        device.version = "0.1.0";
        device.environment = [](const char* name) -> const char* {
            return std::string(name) == "LANG" ? "fr_FR.UTF-8" : nullptr;
        };
        host::set_device_sources(device);
        engine_.add_system(std::make_unique<adsdk::AdPump>());
    }
    void TearDown() override {
        registry().reset_values();
        adsdk::install(nullptr);
        host::set_device_sources({});
        net::set_http_client(nullptr);
        settings::install(nullptr);
        AdEngine::_instance.reset();
    }

    // Frames, with the HTTP client polled before each as the app does, until every transfer
    // ended and a few frames more have run (the waits resume in the frame after).
    void run_until_replied() {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int quiet = 0;
        while (quiet < 3 && std::chrono::steady_clock::now() < give_up) {
            client_->poll();
            engine_.frame(1.0f / 60);
            quiet = client_->pending() == 0 ? quiet + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(client_->pending(), 0u);
    }

    testing::AdServiceProcess service_;
    Settings settings_;
    std::unique_ptr<net::HttpClient> client_;
    adsdk::ScriptedAds ads_;
    std::unique_ptr<HostRecords> records_ = HostRecords::open_in_memory();
    HeadlessServices services_;
    Engine engine_{EngineConfig{{}, &registry(), 0, &services_}};
};

TEST_F(AdServiceTest, EachReplyGivesTheListsTheFormAndTheNetworksOfTheGrammar) {
    // One reply for all three paths; each kind reads it by its own grammar (the interstitial's
    // form is the number after the last "~", or the whole body), then drops the ids it may not
    // use (banners: network U alone) and chooses the first. A failed request keeps the
    // defaults: banner 3; interstitial 3, 4, 6 in form 1; rewarded 3, 4, 6.
    const Ids all{3, 4, 6};
    struct Case {
        const char* what;
        AdReply reply;
        bool untrusted;
        Ids banner, inter;
        std::int32_t form;
        Ids video;
        std::int32_t video_id;
    };
    const Case cases[] = {
        {"6#3#4", AdReply::text("6#3#4"), false, {3}, all, 1, {6, 3, 4}, 6},
        {"3#6#4~2", AdReply::text("3#6#4~2"), false, {3}, {3, 6, 4}, 2, {3, 6}, 3},
        {"3#6~1~2", AdReply::text("3#6~1~2"), false, {3}, {3, 6}, 2, {3}, 3},
        {"3#6#", AdReply::text("3#6#"), false, {3}, all, 1, {3, 6}, 3},
        {"2", AdReply::text("2"), false, {}, all, 2, {}, 3},
        {"~1", AdReply::text("~1"), false, {}, {}, 1, {}, 3},
        {"5#4", AdReply::text("5#4"), false, {}, all, 1, {4}, 4},
        {"an empty body", AdReply::text(""), false, {}, all, 1, {}, 3},
        {"abc", AdReply::text("abc"), false, {}, all, 1, {}, 3},
        {"a 500", AdReply::text("6").status_code(500), false, {3}, all, 1, all, 3},
        {"an HTML page",
         AdReply::text("<html><body>6#3</body></html>").typed("text/html"),
         false,
         {},
         all,
         1,
         {},
         3},
        {"a 1 MB body", AdReply().sized(1024 * 1024), false, {3}, all, 1, all, 3},
        {"a reply that never comes", AdReply().never_answered(), false, {3}, all, 1, all, 3},
        {"a certificate nobody trusts", AdReply::text("6"), true, {3}, all, 1, all, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service_.clear_requests();
        for (const char* path : {"/sdk/banner.aspx", "/sdk/inter.aspx", "/sdk/reward.aspx"})
            service_.reply(path, c.reply);
        // Joined to the paths without a double "/".
        settings_.ad_service.base_url =
            (c.untrusted ? service_.untrusted_url() : service_.url()) + "/";
        AdEngine& ad = engine_.create_object("ad_engine").add_component<AdEngine>();
        // While the requests are pending every frame returns and the defaults stand.
        engine_.frame(1.0f / 60);
        client_->poll();
        engine_.frame(1.0f / 60);
        EXPECT_EQ(ad.fulladPriority, all);
        run_until_replied();
        EXPECT_EQ(ad.bannerPriority, c.banner);
        EXPECT_EQ(ad.fulladPriority, c.inter);
        EXPECT_EQ(ad.fulladType, c.form);
        EXPECT_EQ(ad.videoadPriority, c.video);
        EXPECT_EQ(ad.bannerId, 3);
        EXPECT_EQ(ad.fullAdId, c.inter.empty() ? 3 : c.inter.front());
        EXPECT_EQ(ad.rewardAdId, c.video_id);

        // The service's side: the GET and the three posts (the four run at once, so they may
        // arrive in any order), each post with the seven fields in order. Nothing reaches a
        // service whose certificate is refused.
        const auto requests = service_.requests();
        if (c.untrusted) {
            EXPECT_TRUE(requests.empty());
        } else {
            ASSERT_EQ(requests.size(), 4u);
            const auto find = [&](const std::string& path) -> const testing::AdRequest* {
                for (const auto& r : requests)
                    if (r.path == path) return &r;
                return nullptr;
            };
            const testing::AdRequest* get = find("/android/jsads1.aspx");
            ASSERT_NE(get, nullptr);
            EXPECT_EQ(get->method, "GET");
            const std::vector<std::pair<std::string, std::string>> form{
                {"id", ad.deviceId},     {"AppId", "1104"},   {"appver", "0.1.0"},
                {"osver", ad.osVersion}, {"model", ad.model}, {"appname", "Brimwell"},
                {"language", "French"}};
            for (const char* path : {"/sdk/banner.aspx", "/sdk/inter.aspx", "/sdk/reward.aspx"}) {
                SCOPED_TRACE(path);
                const testing::AdRequest* r = find(path);
                ASSERT_NE(r, nullptr);
                EXPECT_EQ(r->method, "POST");
                EXPECT_EQ(r->content_type.rfind("application/x-www-form-urlencoded", 0), 0u);
                EXPECT_EQ(r->fields, form);
            }
            EXPECT_FALSE(ad.deviceId.empty());
            EXPECT_FALSE(ad.osVersion.empty());
        }
        engine_.destroy(ad.game_object());
        engine_.frame(1.0f / 60);
    }
}

}  // namespace
}  // namespace brimwell
