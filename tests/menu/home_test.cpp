/*
 * Tests the home menu's controller against two scenes: the one in the game's data folder and a
 * thin one written on the spot. A test loads a scene, runs a frame and then calls the controller's
 * operations by name. The results are read from the pages the headless services opened, the last
 * log line, the labels and the stored preferences. Preferences and settings are reached through
 * installed pointers, so the shipped-scene tests install them before the load and take them out at
 * the end.
 */
#include "menu/home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "menu_test_support.h"
#include "platform/engine/scene_data.h"
#include "platform/engine/services.h"
#include "platform/settings/settings.h"
#include "platform/ui/label.h"

namespace brimwell {
namespace {

using menu_testing::MenuTest;

// The home scene as the game ships it.
class ShippedHomeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_echo(false);
        menu_testing::registry().reset_values();
        prefs::install(store.get());
        settings::install(&config);
        ASSERT_TRUE(engine.load_scene_now("home")) << log::last_line();
        engine.frame(menu_testing::kFrame);
    }
    // Both pointers lead to members of this fixture and would dangle once it is gone.
    void TearDown() override {
        settings::install(nullptr);
        prefs::install(nullptr);
        menu_testing::registry().reset_values();
    }
    // The cast is unchecked and holds only while the engine runs on headless services; the
    // configuration here names no others.
    HeadlessServices& services() { return static_cast<HeadlessServices&>(engine.services()); }

    std::unique_ptr<PrefStore> store = PrefStore::open_in_memory();
    Settings config;
    // Declared last and so destroyed first, while the store and the settings still exist.
    Engine engine{EngineConfig{std::filesystem::path(BRIMWELL_SOURCE_DIR) / "data",
                               &menu_testing::registry()}};
};

TEST_F(ShippedHomeTest, ShareOpensTheGamesStorePage) {
    // Changed after the settings were installed; the pointer leads to this same object, so the
    // controller sees the new value.
    config.store.base_url = "https://store.example/";
    ASSERT_TRUE(engine.call_operation("home", "share", nullptr));
    ASSERT_EQ(services().opened.size(), 1u);
    EXPECT_EQ(services().opened[0], "https://store.example/store/apps/details?id=games.puzzle.brw");
}

TEST_F(ShippedHomeTest, ShareWithoutAStoreOpensNothingAndSaysWhy) {
    ASSERT_TRUE(engine.call_operation("home", "share", nullptr));
    EXPECT_TRUE(services().opened.empty());
    EXPECT_NE(log::last_line().find("store.base_url"), std::string::npos) << log::last_line();
}

TEST_F(ShippedHomeTest, TheSceneHasEveryObjectTheControllerLooksFor) {
    const home* h = engine.find_component<home>();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->panels().missing().empty());
    EXPECT_NE(h->coin_count_label.get(), nullptr);
    EXPECT_NE(h->privacy_policy_prompt.get(), nullptr);
    EXPECT_TRUE(engine.data().has_scene("menu"));
    // Every level button of the four modes is there, on its page.
    for (const auto& [prefix, levels] :
         {std::pair{"l", 50}, std::pair{"ll", 50}, std::pair{"lll", 100}, std::pair{"ls", 100}}) {
        // Numbers start at 1 and are not padded, as in l1 or ls100, which makes 300 buttons in
        // all.
        for (int n = 1; n <= levels; ++n) {
            const std::string name = prefix + std::to_string(n);
            GameObject* b = engine.find_any(name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_NE(b->get_component<UiButton>(), nullptr) << name;
        }
    }
}

// A home scene that lacks most of what the menu needs still starts, says what is missing in one
// line, and its buttons do what they can.
TEST_F(MenuTest, AHomeSceneMissingPanelsSaysSoAndKeepsWorking) {
    std::ofstream(dir / "scenes" / "thin_home.json") << R"({ "objects": [
        { "name": "home", "components": [ { "type": "home" } ] },
        { "name": "home_panel" },
        { "name": "total_coins", "components": [ { "type": "UiLabel" } ] } ] })";
    prefs::set_int("starkey", 40);
    ASSERT_TRUE(engine.load_scene_now("thin_home"));
    frame();
    const home* h = engine.find_component<home>();
    ASSERT_NE(h, nullptr);
    // The comma after the first name shows that the same line goes on to list further panels.
    EXPECT_NE(log::last_line().find("the home scene lacks mode_panel, "), std::string::npos)
        << log::last_line();
    EXPECT_EQ(engine.find("total_coins")->require<UiLabel>().text(), "40");
    for (const char* op : {"mode", "world2", "unlock_button", "help", "back_button"}) {
        EXPECT_TRUE(engine.call_operation("home", op, nullptr)) << op;
    }
    EXPECT_EQ(prefs::get_int("starkey"), 40);  // too few coins for mode 2: nothing taken
    frame();
}

}  // namespace
}  // namespace brimwell
