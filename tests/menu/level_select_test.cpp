/*
 * Tests how the four level lists decide which buttons are open and which scene a click loads. A
 * button reads its mode's unlock list from the preferences when it is set up, creating or
 * extending the list if needed, and shows either its number or a lock. A click on an open button
 * stores the level in its mode's static number and loads the scene. The tests therefore store
 * lists and markers first, then add buttons, run a frame, and only then look at sprites or click.
 */
#include "menu/level_select.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_test_support.h"
#include "progress/array_prefs.h"

namespace brimwell {
namespace {

using menu_testing::MenuTest;
using Ints = std::vector<std::int32_t>;

struct SceneCase {
    const PlayMode* mode;
    std::int32_t n;
    const char* scene;
};

TEST(LevelSceneFor, NamesTheSceneOfEachModesLevels) {
    // The 100-level modes use two sets of scenes: 1 to 50 give Lv with the same number, and 51 to
    // 100 give Lvw with 50 taken off, so 57 is Lvw7. A number outside the mode gives an empty
    // name.
    const SceneCase cases[] = {
        {&level::kMode, 1, "Lv1"},     {&level::kMode, 50, "Lv50"},  {&level1::kMode, 7, "Lvw7"},
        {&level1::kMode, 50, "Lvw50"}, {&level2::kMode, 50, "Lv50"}, {&level2::kMode, 51, "Lvw1"},
        {&level2::kMode, 57, "Lvw7"},  {&level3::kMode, 1, "Lv1"},   {&level3::kMode, 100, "Lvw50"},
        {&level::kMode, 0, ""},        {&level::kMode, 51, ""},      {&level2::kMode, 101, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(level_scene_for(*c.mode, c.n), c.scene)
            << "mode " << c.mode->mode << " level " << c.n;
    }
}

TEST(UnlockList, DefaultOpensOnlyTheFirstLevel) {
    const Ints list = default_unlock_list(100);
    ASSERT_EQ(list.size(), 100u);
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(std::count(list.begin(), list.end(), 0), 99);
}

TEST(UnlockList, ExtensionKeepsWhatWasStoredAndPadsWithTheDefault) {
    Ints stored(30, 0);
    // The first, a middle and the last entry are set, so a shifted or shortened copy would show.
    stored[0] = stored[12] = stored[29] = 1;
    const Ints out = extend_unlock_list(stored, default_unlock_list(50));
    ASSERT_EQ(out.size(), 50u);
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), out.begin()));
    EXPECT_EQ(std::count(out.begin() + 30, out.end(), 0), 20);
    // Long enough already: as it was, even longer than the mode.
    const Ints sixty(60, 1);
    EXPECT_EQ(extend_unlock_list(sixty, default_unlock_list(50)), sixty);
}

TEST_F(MenuTest, FirstButtonOfAFreshInstallCreatesTheListAndTheMarker) {
    auto& first = level_button<level>(1);
    level_button<level>(2);
    frame();
    EXPECT_EQ(ArrayPrefs::get_int_array("key"), default_unlock_list(50));
    // The stored value is 0, so it is the key's presence that tells a marked install from a fresh
    // one.
    ASSERT_TRUE(prefs::has_key("FirstTimeArray"));
    EXPECT_EQ(prefs::get_int("FirstTimeArray"), 0);
    EXPECT_EQ(sprite_of("l1"), "1");
    EXPECT_EQ(sprite_of("l2"), "lock");
    EXPECT_EQ(first.level_image.get(), engine.find("l1"));
    // The long modes have no marker.
    level_button<level3>(1);
    frame();
    EXPECT_EQ(ArrayPrefs::get_int_array("key4"), default_unlock_list(100));
    EXPECT_FALSE(prefs::has_key("FirstTimeArray1"));
}

TEST_F(MenuTest, AnOldShortListIsExtendedOnceAtTheFirstSetUp) {
    Ints stored(30, 0);
    stored[0] = stored[1] = 1;
    ArrayPrefs::set_int_array("key2", stored);
    level_button<level1>(2);
    // Level 31 is entry 30, the first one added when the 30 stored entries grow to 50, so it must
    // be locked.
    level_button<level1>(31);
    frame();
    const Ints now = ArrayPrefs::get_int_array("key2");
    ASSERT_EQ(now.size(), 50u);
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), now.begin()));
    EXPECT_EQ(sprite_of("ll2"), "2");
    EXPECT_EQ(sprite_of("ll31"), "lock");
    EXPECT_EQ(prefs::get_int("FirstTimeArray1"), 0);
}

TEST_F(MenuTest, WithTheMarkerStoredAShortListStaysAsItIsAndLevelsBeyondItAreLocked) {
    prefs::set_int("FirstTimeArray", 0);
    ArrayPrefs::set_int_array("key", Ints(30, 1));
    level_button<level>(30);
    // Entry 30 does not exist in a list of 30. The marker prevents an extension, and the level
    // counts as locked instead of being read past the end.
    level_button<level>(31);
    frame();
    EXPECT_EQ(ArrayPrefs::get_int_array("key"), Ints(30, 1));
    EXPECT_EQ(sprite_of("l30"), "30");
    EXPECT_EQ(sprite_of("l31"), "lock");
}

TEST_F(MenuTest, OnlyTheValueOneOpensALevel) {
    Ints list = default_unlock_list(100);
    // Entries count from 0 and levels from 1, so this is level 2.
    list[1] = 2;
    list[2] = -1;
    list[3] = 1;
    ArrayPrefs::set_int_array("key3", list);
    for (int n = 1; n <= 4; ++n)
        level_button<level2>(n);
    frame();
    EXPECT_EQ(sprite_of("lll1"), "1");
    EXPECT_EQ(sprite_of("lll2"), "lock");
    EXPECT_EQ(sprite_of("lll3"), "lock");
    EXPECT_EQ(sprite_of("lll4"), "4");
}

TEST_F(MenuTest, AnUnreadableListStartsAfreshInsteadOfLockingEveryLevel) {
    // Text that cannot be decoded is replaced by the default list, which keeps level 1 open; taken
    // as an empty list it would lock that too.
    prefs::set_text("key4", "not base64!");
    level_button<level3>(1);
    frame();
    EXPECT_EQ(ArrayPrefs::get_int_array("key4"), default_unlock_list(100));
    EXPECT_EQ(sprite_of("ls1"), "1");
}

TEST_F(MenuTest, ClickingAnOpenLevelSetsItsModesLevelAndLoadsItsScene) {
    struct Case {
        std::int32_t n;
        const char* scene;
    };
    // The case of level 57 has to come first: it adds Lvw7, the scene that every pass starts from.
    for (const Case c : {Case{57, "Lvw7"}, Case{50, "Lv50"}, Case{51, "Lvw1"}}) {
        add_scene(c.scene);
        ArrayPrefs::set_int_array("key3", Ints(100, 1));
        engine.load_scene_now("Lvw7");  // a clean scene for each case
        auto& button = level_button<level2>(c.n);
        // The button must have read its list before the click, and the scene is looked at only
        // after one more frame.
        frame();
        engine.call_operation("level2", "level_" + std::to_string(c.n), nullptr, &button);
        frame();
        EXPECT_EQ(level2::level2_, c.n);
        EXPECT_EQ(engine.scene_name(), c.scene) << "level " << c.n;
    }
    EXPECT_EQ(level::level_, 0);  // other modes' numbers untouched
    EXPECT_EQ(home::mode_no, 0);  // and the mode number too
}

TEST_F(MenuTest, ClickingALockedLevelDoesNothing) {
    // The scene exists, so only the lock can be what keeps the menu in place.
    add_scene("Lvw7");
    auto& button = level_button<level1>(7);
    frame();
    ASSERT_EQ(sprite_of("ll7"), "lock");
    engine.call_operation("level1", "level_7", nullptr, &button);
    frame();
    EXPECT_EQ(level1::level1_, 0);
    EXPECT_EQ(engine.scene_name(), "");
}

TEST_F(MenuTest, ALevelWhoseSceneIsMissingStaysOnTheMenuAndSaysSo) {
    // Every level is open and the marker is stored, so the missing scene alone stops the click.
    // The mode's level number must then stay at 0 as well.
    ArrayPrefs::set_int_array("key2", Ints(50, 1));
    prefs::set_int("FirstTimeArray1", 0);
    auto& button = level_button<level1>(7);
    frame();
    engine.call_operation("level1", "level_7", nullptr, &button);
    frame();
    EXPECT_EQ(level1::level1_, 0);
    EXPECT_EQ(engine.scene_name(), "");
    EXPECT_NE(log::last_line().find("\"Lvw7\" is not in the game"), std::string::npos)
        << log::last_line();
    EXPECT_TRUE(engine.find("ll7") != nullptr);
}

TEST_F(MenuTest, AButtonWhoseObjectIsNotShownReportsItAndKeepsGoing) {
    GameObject& o = engine.create_object("stray");
    // The button looks for its object by prefix and number, not by the object it sits on, which is
    // named "stray" here.
    o.add_component<level>().level_no = 9;  // no object "l9" in the scene
    frame();
    EXPECT_NE(log::last_line().find("l9"), std::string::npos) << log::last_line();
    frame();  // the engine goes on
}

TEST(LevelSelectRegistry, EachScriptHasAClickPerLevelOfItsMode) {
    const Registry& r = menu_testing::registry();
    // The operations end with the mode's last level, so scene data cannot name a click such as
    // level_51 in a mode of 50.
    EXPECT_NE(r.find("level")->operation("level_50"), nullptr);
    EXPECT_EQ(r.find("level")->operation("level_51"), nullptr);
    EXPECT_EQ(r.find("level1")->operation("level_51"), nullptr);
    EXPECT_NE(r.find("level2")->operation("level_100"), nullptr);
    EXPECT_NE(r.find("level3")->operation("level_100"), nullptr);
    EXPECT_NE(r.find("level")->field("arr"), nullptr);
    EXPECT_EQ(r.find("level1")->field("arr1"), nullptr);  // private to the script
}

}  // namespace
}  // namespace brimwell
