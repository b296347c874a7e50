// The ad prompts as the game ships them (data/prefabs/ad_prompts.json): the prompt owner opens
// and closes its three prompts on the ad engine's notifications, subscribed once while it is
// active, and each waiting prompt counts 15 seconds and then closes itself.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "ads/ad_engine.h"
#include "ads/ad_loading.h"
#include "ads/loading_ad.h"
#include "ads/register.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/engine/services.h"
#include "platform/log/log.h"
#include "platform/net/reachability.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/register.h"

namespace brimwell {
namespace {

const Registry& registry() {
    static const Registry r = [] {
        Registry reg;
        register_ui_components(reg);
        register_ads_components(reg);
        return reg;
    }();
    return r;
}

constexpr float kFrame = 1.0f / 60;

class AdPromptsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_echo(false);
        net::set_internet_override(true);
        base_ = handler_counts();
        root_ = engine.instantiate("ad_prompts");
        ASSERT_NE(root_, nullptr);
        engine.frame(kFrame);  // starts the owner
        owner_ = root_->get_component<AdLoading>();
        ASSERT_NE(owner_, nullptr);
    }
    void TearDown() override {
        net::set_internet_override(std::nullopt);
        AdLoading::instance.reset();
    }

    static std::array<std::size_t, 5> handler_counts() {
        return {AdEngine::OnLoadingAd.size(), AdEngine::OnAdLoaded.size(),
                AdEngine::OnSorryPrompt.size(), AdEngine::OnInterLoadingAd.size(),
                AdEngine::OnInterAdLoaded.size()};
    }
    // The handlers added on top of those there before the prompts came.
    std::array<std::size_t, 5> added() const {
        auto now = handler_counts();
        for (std::size_t i = 0; i < now.size(); ++i)
            now[i] -= base_[i];
        return now;
    }
    GameObject& prompt(const std::string& name) const { return *root_->child(name); }
    bool shown(const std::string& name) const { return prompt(name).active_self(); }
    // Which prompts are open, as "L S I" letters (loading, sorry, interstitial loading).
    std::string open() const {
        std::string s;
        if (shown("LoadingPrompt")) s += 'L';
        if (shown("SorryPrompt")) s += 'S';
        if (shown("InterLoadingPrompt")) s += 'I';
        return s;
    }
    float fill(const std::string& name) const {
        return prompt(name).child("bar")->get_component<UiProgressBar>()->value();
    }
    std::string percentage(const std::string& name) const {
        return prompt(name).child("percentage")->get_component<UiLabel>()->text();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(kFrame);
    }

    HeadlessServices services;
    Engine engine{EngineConfig{BRIMWELL_SOURCE_DIR "/data", &registry(), 0, &services}};
    std::array<std::size_t, 5> base_{};
    GameObject* root_ = nullptr;
    AdLoading* owner_ = nullptr;
};

// Each step raises notifications (or presses OK) in one go, from the state the step before
// left, and names the prompts open afterwards.
TEST_F(AdPromptsTest, NotificationsOpenAndCloseTheirPrompts) {
    const struct {
        const char* what;
        std::optional<bool> internet;
        std::vector<Notification*> raised;
        bool sorry_ok;
        const char* open;
    } steps[] = {
        {"nothing is open at first", {}, {}, false, ""},
        {"interstitial offline opens nothing", false, {&AdEngine::OnInterLoadingAd}, false, ""},
        {"video offline still opens its prompt", false, {&AdEngine::OnLoadingAd}, false, "L"},
        {"opening an open prompt changes nothing", true, {&AdEngine::OnLoadingAd}, false, "L"},
        {"every network failed: loading closes, sorry opens in the same frame",
         true,
         {&AdEngine::OnAdLoaded, &AdEngine::OnSorryPrompt},
         false,
         "S"},
        {"OK closes the sorry prompt", true, {}, true, ""},
        {"OK again changes nothing", true, {}, true, ""},
        {"closing a closed prompt changes nothing", true, {&AdEngine::OnAdLoaded}, false, ""},
        {"interstitial online opens its prompt", true, {&AdEngine::OnInterLoadingAd}, false, "I"},
        {"a video on top of it", true, {&AdEngine::OnLoadingAd}, false, "LI"},
        {"the interstitial answer closes its own prompt only",
         true,
         {&AdEngine::OnInterAdLoaded},
         false,
         "L"},
        {"the video answer closes its prompt", true, {&AdEngine::OnAdLoaded}, false, ""},
    };
    for (const auto& s : steps) {
        if (s.internet) net::set_internet_override(*s.internet);
        for (Notification* n : s.raised)
            n->raise();
        if (s.sorry_ok) owner_->SorryOk();
        EXPECT_EQ(open(), s.open) << s.what;
    }
}

TEST_F(AdPromptsTest, HandlersAreSubscribedOnceWhileActive) {
    using Counts = std::array<std::size_t, 5>;
    EXPECT_EQ(added(), (Counts{1, 1, 1, 1, 1}));
    root_->set_active(true);  // already active: no second subscription
    EXPECT_EQ(added(), (Counts{1, 1, 1, 1, 1}));

    root_->set_active(false);
    EXPECT_EQ(added(), (Counts{0, 0, 0, 0, 0}));
    AdEngine::OnLoadingAd.raise();
    EXPECT_EQ(open(), "") << "an inactive owner opened a prompt";

    root_->set_active(true);
    EXPECT_EQ(added(), (Counts{1, 1, 1, 1, 1}));
    AdEngine::OnLoadingAd.raise();
    EXPECT_EQ(open(), "L");

    engine.destroy(*root_);
    frames(1);
    EXPECT_EQ(added(), (Counts{0, 0, 0, 0, 0})) << "a handler outlived its object";
    AdEngine::OnLoadingAd.raise();  // must not reach the destroyed owner
}

TEST_F(AdPromptsTest, WaitingPromptCountsFifteenSecondsThenHidesItself) {
    for (const char* name : {"LoadingPrompt", "InterLoadingPrompt"}) {
        SCOPED_TRACE(name);
        (std::string(name) == "LoadingPrompt" ? AdEngine::OnLoadingAd : AdEngine::OnInterLoadingAd)
            .raise();
        ASSERT_TRUE(shown(name));
        frames(449);  // with the frame it opened in, 450 frames: 7.5 s
        EXPECT_NEAR(fill(name), 0.5f, 0.002f);
        const std::string half = percentage(name);
        EXPECT_TRUE(half == "49%" || half == "50%") << half;

        frames(448);  // 14.95 s: still counting
        EXPECT_TRUE(shown(name));
        EXPECT_GT(fill(name), 0.99f);
        frames(4);
        EXPECT_FALSE(shown(name)) << "the count did not close its prompt";
        EXPECT_EQ(percentage(name).back(), '%');
        EXPECT_GE(std::stoi(percentage(name)), 99);
    }
}

TEST_F(AdPromptsTest, ShownAgainTheCountStartsFromZero) {
    AdEngine::OnLoadingAd.raise();
    frames(600);  // 10 s
    AdEngine::OnAdLoaded.raise();
    EXPECT_FALSE(shown("LoadingPrompt"));
    frames(60);  // closed: nothing counts

    AdEngine::OnLoadingAd.raise();
    frames(59);  // 1 s since it opened again
    EXPECT_NEAR(fill("LoadingPrompt"), 1.0f / 15, 0.002f);
    EXPECT_EQ(percentage("LoadingPrompt"), "6%");
    // Had the old count gone on, the prompt would close at 15 s from the first opening.
    frames(60 * 13);
    EXPECT_TRUE(shown("LoadingPrompt"));
    frames(70);
    EXPECT_FALSE(shown("LoadingPrompt"));
}

}  // namespace
}  // namespace brimwell
