// Where a pointer pixel lands on the UI, through a UI camera with a known viewport: which
// button it picks, and what keeps a press from reaching the world.
#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/root.h"
#include "platform/ui/sprite.h"
#include "ui_test_support.h"

namespace brimwell {
namespace {

using ui_testing::RecordingCanvas;
using ui_testing::UiTest;

// Without a render system the picture is 1280 x 720; a UI camera of orthographic size 1 at the
// origin shows 480 virtual units over 720 pixels, 1.5 pixels to the unit.
Vec2 pixel(float x, float y) {
    return {640 + x * 1.5f, 360 - y * 1.5f};
}

class HitTest : public UiTest {
  protected:
    HitTest() {
        ui_root().add_component<UiRoot>();
        GameObject& cam = object("UI Camera");
        camera = &cam.add_component<Camera>();
        camera->orthographic_size = 1;
        camera->ui = true;
        camera->depth = 1;
        object("Main Camera").add_component<Camera>().orthographic_size = 19.6875f;

        // The skip button sits on a panel below the pause panel's replay and menu buttons.
        GameObject& back = panel("level_panel", 0);
        skip = &button(back, "skip", {0, 0}, {200, 200});
        GameObject& pause = panel("pause_panel", 1);
        pause_panel = &pause;
        replay = &button(pause, "replay", {0, 0}, {100, 60});
        menu = &button(pause, "menu", {40, 0}, {100, 60});
        menu->game_object().add_component<UiSprite>().depth = 2;
    }

    GameObject& panel(const char* name, int depth) {
        GameObject& p = object(name, &ui_root());
        p.add_component<UiPanel>().depth = depth;
        return p;
    }
    UiButton& button(GameObject& parent, const char* name, Vec2 at, Vec2 size) {
        GameObject& o = object(name, &parent);
        o.transform().set_local_position({at.x, at.y, 0});
        auto& b = o.add_component<UiButton>();
        b.size = size;
        return b;
    }
    std::string hit(float x, float y) {
        UiButton* b = ui_hit_test(engine, pixel(x, y));
        return b == nullptr ? "none" : b->game_object().name();
    }

    Camera* camera = nullptr;
    GameObject* pause_panel = nullptr;
    UiButton* skip = nullptr;
    UiButton* replay = nullptr;
    UiButton* menu = nullptr;
};

TEST_F(HitTest, PicksTheTopmostButtonUnderThePointAndMissesOutside) {
    struct Case {
        float x, y;
        const char* hits;
    };
    const Case cases[] = {
        {-40, 0, "replay"},  // the deeper panel is above the skip button
        {20, 0, "menu"},     // both pause buttons; menu's sprite is deeper
        {85, 0, "menu"},    {-49, 29, "replay"}, {-49, 31, "skip"},
        {99, 99, "skip"},   {101, 0, "none"},    {0, -101, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hit(c.x, c.y), c.hits) << c.x << ", " << c.y;
    }
    // The world camera sees no UI: without the UI camera nothing is hit.
    camera->set_enabled(false);
    EXPECT_EQ(hit(-40, 0), "none");
}

TEST_F(HitTest, InactiveDisabledAndHiddenButtonsAreNotHit) {
    menu->set_enabled(false);
    EXPECT_EQ(hit(20, 0), "replay");
    pause_panel->get_component<UiPanel>()->set_enabled(false);
    EXPECT_EQ(hit(20, 0), "skip");
    pause_panel->get_component<UiPanel>()->set_enabled(true);
    pause_panel->set_active(false);
    EXPECT_EQ(hit(-40, 0), "skip");

    // A button that is not beneath "UI Root" is not the UI's.
    GameObject& loose = object("loose");
    loose.add_component<UiButton>().size = {1000, 1000};
    skip->game_object().set_active(false);
    EXPECT_EQ(hit(0, 0), "none");
}

TEST_F(HitTest, EqualKeysGoToTheButtonDrawnLater) {
    GameObject& top = panel("prompt", 1);
    button(top, "ok", {0, 0}, {100, 60});
    EXPECT_EQ(hit(-40, 0), "ok");
}

TEST_F(HitTest, TheViewportAndTheButtonsPlacementDecide) {
    // A card turned 60 degrees about y shows half its width.
    replay->transform().set_local_euler_angles({0, 60, 0});
    menu->game_object().set_active(false);
    skip->game_object().set_active(false);
    EXPECT_EQ(hit(24, 0), "replay");
    EXPECT_EQ(hit(-26, 0), "none");
    // Scaled buttons scale their hit box.
    replay->transform().set_local_euler_angles({0, 0, 0});
    replay->transform().set_local_scale({2, 2, 1});
    EXPECT_EQ(hit(99, 59), "replay");
    EXPECT_EQ(hit(101, 0), "none");
    // A UI camera drawing into the middle half of the picture: its centre moves with it, and
    // pixels outside its viewport hit nothing.
    camera->viewport = {0.25f, 0, 0.5f, 1};
    EXPECT_EQ(ui_hit_test(engine, {640, 360}), replay);
    EXPECT_EQ(ui_hit_test(engine, {100, 360}), nullptr);
}

TEST_F(HitTest, PressesOnButtonsSpritesAndBarsStayInTheUiButNotOnLabels) {
    GameObject& hud = panel("hud", 2);
    GameObject& clock = object("f1", &hud);
    clock.transform().set_local_position({-200, 150, 0});
    clock.add_component<UiLabel>().set_text("0:12");
    GameObject& bar_object = object("cspb", &hud);
    bar_object.transform().set_local_position({200, 150, 0});
    auto& bar = bar_object.add_component<UiProgressBar>();
    bar.width = 100;
    bar.height = 20;
    GameObject& title = object("paused_text", &hud);
    title.transform().set_local_position({0, -150, 0});
    auto& sprite = title.add_component<UiSprite>();
    sprite.sprite_name = "paused-text";

    EXPECT_TRUE(ui_blocks_pointer(engine, pixel(20, 0)));       // buttons
    EXPECT_FALSE(ui_blocks_pointer(engine, pixel(-200, 150)));  // a label
    EXPECT_TRUE(ui_blocks_pointer(engine, pixel(240, 150)));    // the bar
    EXPECT_FALSE(ui_blocks_pointer(engine, pixel(260, 150)));
    // The title is sized by its sprite: unknown until it is drawn (no render system here).
    EXPECT_FALSE(ui_blocks_pointer(engine, pixel(0, -150)));
    RecordingCanvas canvas;
    canvas.sizes["paused-text"] = {300, 60};
    draw_ui(canvas);
    EXPECT_TRUE(ui_blocks_pointer(engine, pixel(140, -150)));
    // Faded out, by its own colour or its panel's, it lets presses through.
    sprite.set_color({1, 1, 1, 0});
    EXPECT_FALSE(ui_blocks_pointer(engine, pixel(140, -150)));
    sprite.set_color({1, 1, 1, 1});
    hud.get_component<UiPanel>()->alpha = 0;
    EXPECT_FALSE(ui_blocks_pointer(engine, pixel(140, -150)));
    EXPECT_FALSE(ui_blocks_pointer(engine, pixel(240, 150)));

    // A disabled button blocks only through a sprite of its own.
    skip->set_enabled(false);
    replay->set_enabled(false);
    menu->set_enabled(false);
    EXPECT_FALSE(ui_blocks_pointer(engine, pixel(-90, 0)));
    EXPECT_FALSE(ui_blocks_pointer(engine, pixel(20, 0)));  // menu's sprite has no sprite name
    menu->game_object().get_component<UiSprite>()->sprite_name = "menu";
    menu->game_object().get_component<UiSprite>()->width = 50;
    menu->game_object().get_component<UiSprite>()->height = 50;
    EXPECT_TRUE(ui_blocks_pointer(engine, pixel(40, 0)));
}

}  // namespace
}  // namespace brimwell
