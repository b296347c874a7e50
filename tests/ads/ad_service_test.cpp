// The ad engine's requests against the real ad service on loopback (HTTPS, a certificate made
// for the run): at creation the GET of its `url`, at scene start the three posts in the order
// banner, interstitial, rewarded video, each with the seven form fields in order; each reply
// applied only when its request succeeded, then the kind initialised on what it holds.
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
        settings_.ad_service.base_url = service_.url() + "/";  // joined without a double "/"
        settings::install(&settings_);
        net::HttpClient::Options options;
        options.ca_file = service_.ca_file();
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

TEST_F(AdServiceTest, TheEnginePostsItsFormAndAppliesEachReplyThatSucceeded) {
    struct Case {
        const char* what;
        AdReply banner, inter, reward;
        Ids banner_list, inter_list, video_list;
        std::int32_t form, banner_id, inter_id, video_id;
    };
    const Case cases[] = {
        {"three good replies",
         AdReply::text("6#3#4"),
         AdReply::text("3#6#4~2"),
         AdReply::text("5#4"),
         {3},
         {3, 6, 4},
         {4},
         2,
         3,
         3,
         4},
        {"error statuses keep the defaults",
         AdReply::text("6").status_code(500),
         AdReply::text("6~2").status_code(404),
         AdReply::text("6").status_code(503),
         {3},
         {3, 4, 6},
         {3, 4, 6},
         1,
         3,
         3,
         3},
        {"empty, ~1 and abc switch the kinds off",
         AdReply::text(""),
         AdReply::text("~1"),
         AdReply::text("abc"),
         {},
         {},
         {},
         1,
         3,
         3,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service_.clear_requests();
        service_.reply("/sdk/banner.aspx", c.banner);
        service_.reply("/sdk/inter.aspx", c.inter);
        service_.reply("/sdk/reward.aspx", c.reward);
        AdEngine& ad = engine_.create_object("ad_engine").add_component<AdEngine>();
        run_until_replied();
        EXPECT_EQ(ad.bannerPriority, c.banner_list);
        EXPECT_EQ(ad.fulladPriority, c.inter_list);
        EXPECT_EQ(ad.videoadPriority, c.video_list);
        EXPECT_EQ(ad.fulladType, c.form);
        EXPECT_EQ(ad.bannerId, c.banner_id);
        EXPECT_EQ(ad.fullAdId, c.inter_id);
        EXPECT_EQ(ad.rewardAdId, c.video_id);

        // The service's side: the GET and the three posts (the four run at once, so they may
        // arrive in any order), each post with the seven fields in order.
        const auto requests = service_.requests();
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
        engine_.destroy(ad.game_object());
        engine_.frame(1.0f / 60);
    }
}

}  // namespace
}  // namespace brimwell
