/*
 * Drives the menu's pressable objects through a running engine: a test builds an object with the
 * script, runs a frame so that the script starts, presses it and reads the active scene's name.
 * The fixture writes the scenes a press may load, so a number without a file, such as 49, stands
 * for a level the game lacks. Mode and level numbers are globals outside the engine, so a test
 * that depends on a starting value sets it first.
 */
#include "menu/world_buttons.h"

#include <gtest/gtest.h>

#include "menu_test_support.h"
#include "platform/render/renderers.h"

namespace brimwell {
namespace {

using menu_testing::MenuTest;

class WorldButtonTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        add_scene("menu");
        add_scene("home");
        add_scene("Lv12");
        add_scene("Lv3");
    }
    // A level sign: the button on an object, its text on a child.
    LevelSelectButton& sign(std::int32_t level) {
        // The label's text is left unset: the script writes it from m_level in the first frame, so
        // callers set up the sign, run a frame and only then press.
        GameObject& o = engine.create_object("sign");
        GameObject& text = engine.create_object("label", &o);
        auto& mesh = text.add_component<TextMesh>();
        auto& b = o.add_component<LevelSelectButton>();
        b.m_text = text.get_handle<TextMesh>();
        b.m_level = level;
        (void)mesh;
        return b;
    }
    void press(GameObject& o) {
        engine.send_mouse(o, Engine::kMouseDown);
        // A scene change is read only after this frame has run.
        frame();
    }
};

TEST_F(WorldButtonTest, PlayAndMenuButtonsLoadTheMenuScene) {
    for (int which = 0; which < 2; ++which) {
        // Going back to home each time keeps the second button from passing on the menu scene the
        // first one loaded.
        engine.load_scene_now("home");
        GameObject& o = engine.create_object("button");
        if (which == 0) {
            o.add_component<PlayButton>();
        } else {
            o.add_component<MenuButton>();
        }
        frame();
        press(o);
        EXPECT_EQ(engine.scene_name(), "menu") << (which == 0 ? "PlayButton" : "MenuButton");
    }
}

TEST_F(WorldButtonTest, ALevelSignShowsItsLevelAndLoadsIt) {
    LevelSelectButton& b = sign(12);
    frame();
    EXPECT_EQ(b.m_text->text, "Lv12");
    home::mode_no = 3;
    level2::level2_ = 40;
    press(b.game_object());
    EXPECT_EQ(engine.scene_name(), "Lv12");
    // The sign touches neither the mode nor a level number.
    EXPECT_EQ(home::mode_no, 3);
    EXPECT_EQ(level2::level2_, 40);
    EXPECT_EQ(level::level_, 0);
}

TEST_F(WorldButtonTest, ALevelSignLoadsWhatItsTextSaysWhenPressed) {
    LevelSelectButton& b = sign(12);
    frame();
    // m_level is still 12 here, so arriving in Lv3 shows that the press reads the label and not
    // the number.
    b.m_text->text = "Lv3";
    press(b.game_object());
    EXPECT_EQ(engine.scene_name(), "Lv3");
}

TEST_F(WorldButtonTest, ASignForASceneTheGameLacksStaysAndSaysSo) {
    engine.load_scene_now("menu");
    LevelSelectButton& b = sign(49);
    frame();
    press(b.game_object());
    EXPECT_EQ(engine.scene_name(), "menu");
    EXPECT_NE(log::last_line().find("\"Lv49\" is not in the game"), std::string::npos)
        << log::last_line();
}

TEST_F(WorldButtonTest, TheFreePlayMapClearsTheModeAndLevelsSoItsLevelsCountForNoMode) {
    // Every value starts nonzero, so a zero below can only come from the map's script.
    home::mode_no = 2;
    level::level_ = 1;
    level1::level1_ = 7;
    level2::level2_ = 57;
    level3::level3_ = 3;
    engine.create_object("map").add_component<FreePlayMap>();
    frame();
    EXPECT_EQ(home::mode_no, 0);
    EXPECT_EQ(level::level_, 0);
    EXPECT_EQ(level1::level1_, 0);
    EXPECT_EQ(level2::level2_, 0);
    EXPECT_EQ(level3::level3_, 0);
}

}  // namespace
}  // namespace brimwell
