// Buttons: what a click calls, who ignores clicks, the press and release protocol, bindings
// that name nothing, and the look a button shows.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"
#include "ui_test_support.h"

namespace brimwell {
namespace {

using ui_testing::Menu;
using ui_testing::RecordingCanvas;
using ui_testing::UiTest;

// A level's pause button and the controller it calls.
class ButtonTest : public UiTest {
  protected:
    // Builds the smallest scene a click needs: a Menu to receive calls and, below the UI root, a
    // button with a sprite. The sprite's own name, "blank", differs from the button's "pause" so
    // that the drawing test can tell which of them was shown.
    ButtonTest() {
        menu = &object("GameManager").add_component<Menu>();
        GameObject& b = object("pause_btn", &ui_root());
        look = &b.add_component<UiSprite>();
        look->sprite_name = "blank";
        button = &b.add_component<UiButton>();
        button->normal_sprite = "pause";
        button->size = {60, 60};
        // A binding is a component type and an operation joined by a dot. With no target set, a
        // click looks for an active component of that type.
        button->on_click = "Menu.pause";
    }

    // These point at components added to scene objects; the fixture never deletes them.
    Menu* menu = nullptr;
    UiSprite* look = nullptr;
    UiButton* button = nullptr;
};

TEST_F(ButtonTest, AClickCallsTheBoundOperationWithTheButtonsObjectWhereItTakesOne) {
    EXPECT_TRUE(button->click());
    EXPECT_EQ(menu->pauses, 1);
    button->on_click = "Menu.pick";
    EXPECT_TRUE(button->click());
    // pick is given the object that was clicked and records its name, while pause takes no
    // argument. The binding is written the same way for both.
    EXPECT_EQ(menu->picked, (std::vector<std::string>{"pause_btn"}));
    button->on_click = "";  // a button bound to nothing does nothing, quietly
    // Marks the log: if the click wrote anything, the last line would no longer be "before".
    log::write("before");
    EXPECT_FALSE(button->click());
    EXPECT_EQ(log::last_line(), "before");
    EXPECT_EQ(menu->pauses, 1);
}

TEST_F(ButtonTest, EveryClickThatReachesItsOperationClicksAudibly) {
    SoundLog sounds;
    audio::install(&sounds);
    EXPECT_TRUE(button->click());
    button->on_click = "Menu.nothing_of_the_kind";  // a click that fails makes no sound
    EXPECT_FALSE(button->click());
    button->on_click = "";
    EXPECT_FALSE(button->click());
    // Three clicks, one sound: only the first reached an operation.
    EXPECT_EQ(sounds.played, (std::vector<Sound>{Sound::Click}));
    // The log of sounds is a local variable, so it must be uninstalled before it goes out of
    // scope.
    audio::install(nullptr);
}

TEST_F(ButtonTest, ATargetChoosesWhichScriptIsCalledOtherwiseTheFirstActiveOne) {
    // Created after the fixture's Menu, so without a target the older one is found first.
    Menu& second = object("other_manager").add_component<Menu>();
    button->set_target(&second.game_object());
    button->click();
    EXPECT_EQ(second.pauses, 1);
    EXPECT_EQ(menu->pauses, 0);

    button->set_target(nullptr);
    button->click();
    EXPECT_EQ(menu->pauses, 1);
    // With the first Menu inactive the search moves on to the second, whose count goes from 1 to 2
    // although it is no longer the target.
    menu->game_object().set_active(false);  // finds see active scripts only
    button->click();
    EXPECT_EQ(second.pauses, 2);
}

TEST_F(ButtonTest, AnInactiveOrDisabledButtonIgnoresPressesAndClicks) {
    GameObject& panel = *button->game_object().parent();
    // Each function takes true to switch the button off in its own way and false to undo it. The
    // last acts on the button's parent, so the button is inactive only through its ancestor.
    const std::vector<std::function<void(bool)>> ways = {
        [&](bool off) { button->set_enabled(!off); },
        [&](bool off) { button->game_object().set_active(!off); },
        [&](bool off) { panel.set_active(!off); },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        ways[i](true);
        EXPECT_FALSE(button->interactable());
        EXPECT_FALSE(button->click());
        EXPECT_FALSE(button->press());
        // Even a release inside the button gives no click, because the press before it was refused
        // and nothing is held.
        EXPECT_FALSE(button->release(true));
        // Undone before the next round, so each way is tried alone and the click after the loop
        // finds the button usable again.
        ways[i](false);
    }
    EXPECT_EQ(menu->pauses, 0);
    EXPECT_TRUE(button->click());
    EXPECT_EQ(menu->pauses, 1);
}

TEST_F(ButtonTest, AClickNeedsAPressOnTheButtonAndAReleaseInsideIt) {
    // One press-and-release story, step by step: what each call answers and the clicks so far.
    struct Step {
        const char* what;
        std::function<bool(UiButton&)> act;
        bool answers;
        // A running total since the start of the story, not the clicks of this step.
        int pauses_after;
    };
    // The steps act on one button in turn, so their order is part of the test: "release inside"
    // gives a click only because the row before it pressed. A release outside also ends the hold,
    // which is why going back inside afterwards gives none.
    const std::vector<Step> steps = {
        {"release without a press", [](UiButton& b) { return b.release(true); }, false, 0},
        {"press", [](UiButton& b) { return b.press(); }, true, 0},
        {"held", [](UiButton& b) { return b.pressed(); }, true, 0},
        {"release outside", [](UiButton& b) { return b.release(false); }, false, 0},
        {"no longer held", [](UiButton& b) { return b.pressed(); }, false, 0},
        {"release again inside", [](UiButton& b) { return b.release(true); }, false, 0},
        {"press", [](UiButton& b) { return b.press(); }, true, 0},
        {"release inside", [](UiButton& b) { return b.release(true); }, true, 1},
        {"release inside again", [](UiButton& b) { return b.release(true); }, false, 1},
        {"press, then hidden and shown",
         [](UiButton& b) {
             // Hiding drops the hold and showing the button again does not bring it back, so the
             // release in the next row finds nothing to complete.
             b.press();
             b.game_object().set_active(false);
             b.game_object().set_active(true);
             return b.pressed();
         },
         false, 1},
        {"release after being hidden", [](UiButton& b) { return b.release(true); }, false, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.act(*button), s.answers);
        EXPECT_EQ(menu->pauses, s.pauses_after);
    }
}

TEST_F(ButtonTest, ABindingThatNamesNothingFailsAtClickWithALineNamingTheButton) {
    struct Case {
        const char* on_click;
        const char* says;
    };
    const Case cases[] = {
        {"pause", "on_click \"pause\": expected \"TYPE.OPERATION\""},
        {"Menu.", "on_click \"Menu.\": expected \"TYPE.OPERATION\""},
        {"Nobody.pause", "on_click \"Nobody.pause\": no component type \"Nobody\""},
        {"Menu.resume", "on_click \"Menu.resume\": Menu has no operation \"resume\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on_click);
        // Assigning the field checks nothing; a wrong binding comes to light at the click, with a
        // log line that gives the button's path and the quoted binding.
        button->on_click = c.on_click;
        EXPECT_FALSE(button->click());
        EXPECT_EQ(log::last_line(), std::string("Error button UI Root/pause_btn: ") + c.says);
    }

    button->on_click = "Menu.pause";
    // This is the scene's only Menu at this point, so the binding is well formed but finds nobody
    // to call.
    menu->game_object().set_active(false);
    EXPECT_FALSE(button->click());
    EXPECT_NE(log::last_line().find("no active Menu in the scene"), std::string::npos);

    // A bound target that is gone calls nobody else in its place.
    menu->game_object().set_active(true);
    GameObject& doomed = object("doomed_manager");
    doomed.add_component<Menu>();
    button->set_target(&doomed);
    // The frame that follows lets the destruction take effect before the click.
    engine.destroy(doomed);
    engine.frame(ui_testing::kFrame);
    // The fixture's Menu is active again and would be found if the button had no target, so a
    // refusal here shows that a lost target is not treated as none.
    EXPECT_FALSE(button->click());
    EXPECT_NE(log::last_line().find("its target is gone"), std::string::npos);
    // The button's own object exists but carries no Menu, which is reported differently from a
    // target that is gone.
    button->set_target(&look->game_object());
    EXPECT_FALSE(button->click());
    EXPECT_NE(log::last_line().find("UI Root/pause_btn has no Menu"), std::string::npos);
    EXPECT_EQ(menu->pauses, 0);
}

TEST_F(ButtonTest, DataBindsAButtonAndABindingThatNamesNothingFailsTheScene) {
    // Wraps the given button fields in one fixed scene, so the good scene and the bad ones differ
    // only in those fields. There are two Menus, which lets the test see whether the target is
    // respected.
    auto scene = [](const std::string& button_fields) {
        return R"({"objects": [{"name": "GameManager", "components": [{"type": "Menu"}]},
                   {"name": "second", "components": [{"type": "Menu"}]},
                   {"name": "UI Root", "children": [{"name": "replay", "components": [
                     {"type": "UiSprite", "sprite_name": "replay"},
                     {"type": "UiButton", )" +
               button_fields + R"(}]}]}]})";
    };
    ui_testing::write(dir / "scenes" / "good.json",
                      scene(R"("on_click": "Menu.pick", "target": "second", "size": [80, 40])"));
    ASSERT_TRUE(engine.load_scene_now("good"));
    auto* b = engine.find("UI Root/replay")->get_component<UiButton>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->size, (Vec2{80, 40}));
    // The name in the data has become the object itself by the time loading returns.
    EXPECT_EQ(b->target(), engine.find("second"));
    EXPECT_TRUE(b->click());
    EXPECT_EQ(engine.find("second")->get_component<Menu>()->picked,
              (std::vector<std::string>{"replay"}));
    // GameManager comes first in the file and would have been called without a target.
    EXPECT_TRUE(engine.find("GameManager")->get_component<Menu>()->picked.empty());

    // In scene data the same mistakes are found at loading, before any click; the first row also
    // names the object and the field.
    const std::pair<const char*, const char*> bad[] = {
        {R"("on_click": "Menu.nope")",
         R"(object "replay": UiButton.on_click "Menu.nope": Menu has no operation "nope")"},
        {R"("on_click": "cup_manager.pause")", R"(no component type "cup_manager")"},
        {R"("on_click": "pause")", R"(expected "TYPE.OPERATION")"},
        {R"("on_click": "Menu.pause", "target": "nowhere")", R"(no object at "nowhere")"},
    };
    int n = 0;
    for (const auto& [fields, says] : bad) {
        SCOPED_TRACE(fields);
        const std::string name = "bad" + std::to_string(n++);  // scene files are read once
        ui_testing::write(dir / "scenes" / (name + ".json"), scene(fields));
        EXPECT_FALSE(engine.load_scene_now(name));
        EXPECT_NE(log::last_line().find(says), std::string::npos) << log::last_line();
        // A failed load leaves the scene that was running in place.
        EXPECT_EQ(engine.scene_name(), "good");
    }
}

TEST_F(ButtonTest, TheButtonShowsItsNormalSpriteThroughItsSpriteAndDarkensWhileHeld) {
    RecordingCanvas canvas;
    look->draw(canvas);
    EXPECT_EQ(canvas.drawn.at(0).what, "pause");
    EXPECT_EQ(look->shown_sprite(), "pause");
    // White at full strength: the picture is drawn untinted while nobody holds the button.
    EXPECT_EQ(canvas.drawn.at(0).color, (Color{1, 1, 1, 1}));

    // A mode button's look is switched through its button.
    button->normal_sprite = "sweet_sugar_locked";
    button->press();
    // The canvas keeps adding to its list, so it is emptied to make index 0 the new drawing.
    canvas.drawn.clear();
    look->draw(canvas);
    EXPECT_EQ(canvas.drawn.at(0).what, "sweet_sugar_locked");
    const Color held = canvas.drawn.at(0).color;
    EXPECT_FLOAT_EQ(held.r, UiButton::kPressedShade);
    // Only the colour is darkened; a held button stays as opaque as before.
    EXPECT_FLOAT_EQ(held.a, 1);
    EXPECT_LT(UiButton::kPressedShade, 1);

    // Ends the hold without a click, so the next drawing must be white again.
    button->release(false);
    button->normal_sprite = "";  // no normal sprite: the sprite shows its own
    canvas.drawn.clear();
    look->draw(canvas);
    EXPECT_EQ(canvas.drawn.at(0).what, "blank");
    EXPECT_EQ(canvas.drawn.at(0).color, (Color{1, 1, 1, 1}));
}

TEST_F(ButtonTest, TheHitBoxIsItsSizeOrElseItsSpritesArea) {
    EXPECT_EQ(button->hit_size(), (Vec2{60, 60}));
    // A zero size hands the decision to the sprite.
    button->size = {};
    EXPECT_EQ(button->hit_size(), (Vec2{0, 0}));  // sized by a sprite not yet drawn
    RecordingCanvas canvas;
    canvas.sizes["pause"] = {64, 48};
    // Drawing is how the sprite learns the size of its picture from the canvas, so the hit box
    // goes from 0 by 0 to 64 by 48.
    look->draw(canvas);
    EXPECT_EQ(button->hit_size(), (Vec2{64, 48}));
    // A width and height set on the sprite win over the picture's own 64 by 48.
    look->width = 100;
    look->height = 30;
    EXPECT_EQ(button->hit_size(), (Vec2{100, 30}));
    // The button has no depth of its own here; it takes its place in the drawing order from its
    // sprite.
    EXPECT_EQ(button->draw_key().order, look->depth);
}

}  // namespace
}  // namespace brimwell
