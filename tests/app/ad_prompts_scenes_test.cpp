// The ad prompts across the game's own scenes: every scene with an ad engine brings a prompt
// owner; the first one outlives its scene, with its prompts, and later ones stay with theirs.
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/ad_engine.h"
#include "ads/ad_loading.h"
#include "app/app.h"
#include "app/game.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_data.h"
#include "platform/log/log.h"
#include "platform/net/peer_process.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

TEST(AdPromptScenes, TheFirstOwnerOutlivesItsSceneAndNoOtherPilesUp) {
    const testing::TempFolder dir("ad-prompts");
    log::set_echo(false);
    game_registry().reset_values();
    AdLoading::instance.reset();
    {
        AppOptions o;
        o.data_dir = std::string(BRIMWELL_SOURCE_DIR) + "/data";
        o.prefs_file = dir / "prefs.db";
        o.settings_file = dir / "settings.toml";
        App app(game_registry(), o);
        ASSERT_TRUE(app.start());
        Engine& e = app.engine();
        e.frame(1.0f / 60);
        AdLoading* first = AdLoading::instance.get();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(e.count_components("AdLoading"), 1);

        for (const char* scene : {"home", "Lv1", "Lvw2", "home"}) {
            SCOPED_TRACE(scene);
            ASSERT_TRUE(e.load_scene_now(scene));
            e.frame(1.0f / 60);
            // The first owner and the scene's own, never more.
            EXPECT_EQ(e.count_components("AdLoading"), 2);
            EXPECT_EQ(AdLoading::instance.get(), first);
            // Its prompts came along and still open.
            ASSERT_TRUE(first->LoadingPrompt);
            AdEngine::OnLoadingAd.raise();
            EXPECT_TRUE(first->LoadingPrompt->active_self());
            AdEngine::OnAdLoaded.raise();
            EXPECT_FALSE(first->LoadingPrompt->active_self());
        }
    }
    AdLoading::instance.reset();
    log::close_file();
    log::set_echo(true);
}

// Every scene that holds an ad engine holds the prompts as an object of its own at its top
// level (inside another object, keeping the owner would keep that object too), under their
// own name.
TEST(AdPromptScenes, EverySceneWithAnAdEngineHasThePrompts) {
    const testing::TempFolder dir("ad-prompts");
    log::set_echo(false);
    {
        AppOptions o;
        o.data_dir = std::string(BRIMWELL_SOURCE_DIR) + "/data";
        o.prefs_file = dir / "prefs.db";
        o.settings_file = dir / "settings.toml";
        App app(game_registry(), o);
        // Each start below makes a fresh engine: the names are copied out of the first.
        const std::vector<std::string> scenes = app.engine().data().scene_names();
        int scenes_with_engine = 0;
        for (const std::string& scene : scenes) {
            SCOPED_TRACE(scene);
            AdLoading::instance.reset();
            ASSERT_TRUE(app.start(scene));
            Engine& now = app.engine();
            if (now.count_components("AdEngine") == 0) continue;
            ++scenes_with_engine;
            const auto owners = now.all_components<AdLoading>();
            ASSERT_EQ(owners.size(), 1u);
            EXPECT_EQ(owners[0]->game_object().parent(), nullptr);
            EXPECT_EQ(owners[0]->game_object().name(), "UI Root ads");
        }
        EXPECT_GE(scenes_with_engine, 3);
    }
    AdLoading::instance.reset();
    log::close_file();
    log::set_echo(true);
}

}  // namespace
}  // namespace brimwell
