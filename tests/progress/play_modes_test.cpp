// The four modes' table: the scenes each mode plays, the unlock keys, and where play stands
// as the level scenes move it and as the scenario runner names it.
#include "progress/play_modes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/registry.h"
#include "progress/register.h"

namespace brimwell {
namespace {

// The table is read both ways: level_scene_name turns a mode and number into a scene, and
// level_of_scene must turn that scene back into the same number. Mode 4 with 57, for example,
// gives "Lvw7", since 57 - 50 = 7.
TEST(LevelNames, EachModePlaysItsScenes) {
    struct Case {
        int mode, n;
        const char* scene;
    };
    const Case cases[] = {
        {1, 1, "Lv1"},   {1, 50, "Lv50"}, {2, 1, "Lvw1"},    {2, 50, "Lvw50"}, {3, 1, "Lv1"},
        {3, 50, "Lv50"}, {3, 51, "Lvw1"}, {3, 100, "Lvw50"}, {4, 7, "Lv7"},    {4, 57, "Lvw7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(level_scene_name(c.mode, c.n), c.scene) << c.mode << "/" << c.n;
        EXPECT_EQ(level_of_scene(c.mode, c.scene), c.n) << c.mode << "/" << c.scene;
    }
    // Modes 3 and 4 play all hundred scenes, one after the other.
    for (int mode : {3, 4}) {
        // The switch of prefix lies between 50 and 51: n = 50 expects "Lv50" and n = 51 expects
        // "Lvw1".
        for (int n = 1; n <= 100; ++n) {
            const std::string want =
                n <= 50 ? "Lv" + std::to_string(n) : "Lvw" + std::to_string(n - 50);
            EXPECT_EQ(level_scene_name(mode, n), want) << mode << "/" << n;
        }
    }
    EXPECT_EQ(last_level(1), 50);
    EXPECT_EQ(last_level(2), 50);
    EXPECT_EQ(last_level(3), 100);
    EXPECT_EQ(last_level(4), 100);
    // A scene that the mode does not play gives 0, which cannot be mistaken for a level because
    // numbering starts at 1.
    EXPECT_EQ(level_of_scene(1, "Lvw3"), 0);
    EXPECT_EQ(level_of_scene(2, "Lv3"), 0);
}

TEST(PlayModes, EachModeHasItsUnlockKey) {
    EXPECT_EQ(unlock_key(1), "key");
    EXPECT_EQ(unlock_key(2), "key2");
    EXPECT_EQ(unlock_key(3), "key3");
    EXPECT_EQ(unlock_key(4), "key4");
    // Numbers just outside 1 to 4 and a negative one get empty results from every lookup, so a
    // caller can ask before any mode is chosen.
    for (int mode : {0, 5, -1}) {
        EXPECT_EQ(unlock_key(mode), "") << mode;
        EXPECT_EQ(last_level(mode), 0) << mode;
        EXPECT_EQ(level_scene_name(mode, 1), "") << mode;
        EXPECT_EQ(play_mode(mode), nullptr) << mode;
    }
}

class CurrentLevelTest : public ::testing::Test {
  protected:
    // CurrentLevel keeps its values in static members, which outlive a test. Registering them
    // first lets reset_values reach them, so each test starts from zero whatever ran before it.
    CurrentLevelTest() {
        register_progress_values(registry);
        registry.reset_values();
    }
    // Resetting again on the way out keeps these levels from leaking into other tests in the same
    // process.
    ~CurrentLevelTest() override { registry.reset_values(); }
    Registry registry;
};

TEST_F(CurrentLevelTest, ChoosingAndRaisingMoveOnlyTheChosenModesLevel) {
    choose_level(3, 7);
    EXPECT_EQ(CurrentLevel::mode_no, 3);
    // The field's suffix is one less than the mode: mode 3 stores its level in level2_, and mode 4
    // in level3_.
    EXPECT_EQ(CurrentLevel::level2_, 7);
    raise_current_level();
    EXPECT_EQ(current_level(), 8);
    EXPECT_EQ(CurrentLevel::level_ + CurrentLevel::level1_ + CurrentLevel::level3_, 0);

    // No mode chosen (the free-play map): nothing to read or raise.
    choose_level(0, 5);
    // With mode 0 the 5 passed above is stored in none of the four level fields, and level2_ keeps
    // the 8 from the earlier raise.
    EXPECT_EQ(current_level(), 0);
    raise_current_level();
    EXPECT_EQ(CurrentLevel::level2_, 8);
    EXPECT_EQ(CurrentLevel::level_ + CurrentLevel::level1_ + CurrentLevel::level3_, 0);
}

TEST_F(CurrentLevelTest, TheRegistryNamesEachValueByItsClassWideName) {
    const struct {
        const char* name;
        std::int32_t* value;
    } cases[] = {{"home.mode_no", &CurrentLevel::mode_no},
                 {"level.level_", &CurrentLevel::level_},
                 {"level1.level1_", &CurrentLevel::level1_},
                 {"level2.level2_", &CurrentLevel::level2_},
                 {"level3.level3_", &CurrentLevel::level3_}};
    for (const auto& c : cases) {
        const ValueInfo* v = registry.find_value(c.name);
        ASSERT_NE(v, nullptr) << c.name;
        // The value is set from text through its registered name and then read through the static
        // member, which proves that both refer to the same storage.
        ASSERT_TRUE(v->set("12")) << c.name;
        EXPECT_EQ(*c.value, 12) << c.name;
    }
    registry.reset_values();
    EXPECT_EQ(CurrentLevel::level2_, 0);
}

}  // namespace
}  // namespace brimwell
