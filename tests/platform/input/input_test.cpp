// The input of a frame: the pointer as touch 0 with its phases, other fingers, the back key
// for one frame, and presses routed to the UI or to the world object under the pointer.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"
#include "platform/render/camera.h"
#include "platform/render/register.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/register.h"
#include "platform/ui/root.h"
#include "platform/ui/sprite.h"

namespace brimwell {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts the pointer calls its object gets.
class Pressed : public Component {
  public:
    int downs = 0, drags = 0, ups = 0;

  protected:
    void on_mouse_down() override { ++downs; }
    void on_mouse_drag() override { ++drags; }
    void on_mouse_up() override { ++ups; }
};

const Registry& input_registry() {
    static const Registry r = [] {
        Registry reg;
        register_physics_components(reg);
        register_render_components(reg);
        register_ui_components(reg);
        reg.add<Pressed>("Pressed");
        return reg;
    }();
    return r;
}

// Without a render system the picture is 1280 x 720: the main camera shows 39.375 world units
// over its height (18.29 pixels to the unit), the UI camera 480 virtual units (1.5 to the unit).
class InputTest : public ::testing::Test {
  protected:
    InputTest() {
        log::set_echo(false);
        engine.create_object("Main Camera").add_component<Camera>().orthographic_size = 19.6875f;
        Camera& ui = engine.create_object("UI Camera").add_component<Camera>();
        ui.orthographic_size = 1;
        ui.ui = true;
        ui.depth = 1;
        root = &engine.create_object("UI Root");
        root->add_component<UiRoot>();
        // A world box of 10 x 10 units around the origin, listening for presses.
        GameObject& box = engine.create_object("box");
        box.add_component<BoxCollider2D>().set_size({10, 10});
        pressed = &box.add_component<Pressed>();
        engine.frame(kFrame);
    }

    // The pixel of a world point / of a UI point.
    static Vec2 world_px(float x, float y) {
        const float k = 720.0f / 39.375f;
        return {640 + x * k, 360 - y * k};
    }
    static Vec2 ui_px(float x, float y) { return {640 + x * 1.5f, 360 - y * 1.5f}; }

    void frame() { engine.frame(kFrame); }

    Engine engine{EngineConfig{{}, &input_registry()}};
    Input& input = engine.add_system(std::make_unique<Input>());
    PhysicsWorld& physics = engine.add_system(std::make_unique<PhysicsWorld>());
    GameObject* root = nullptr;
    Pressed* pressed = nullptr;
};

TEST_F(InputTest, ThePointerIsTouchZeroWithItsPhasesAndTheBackKeyLastsOneFrame) {
    input.pointer_down(world_px(20, 0));
    input.press_back();
    frame();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(input.mouse_held() && input.mouse_went_down() && !input.mouse_went_up());
    EXPECT_TRUE(input.back_pressed());
    frame();
    EXPECT_FALSE(input.back_pressed());
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_FALSE(input.mouse_went_down());
    input.pointer_move(world_px(21, 0));
    frame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.mouse_position().x, world_px(21, 0).x);
    // A second finger joins as touch 1 and leaves again.
    input.finger(7, TouchPhase::Began, {100, 100});
    frame();
    ASSERT_EQ(input.touch_count(), 2);
    EXPECT_EQ(input.touches()[1].id, 7);
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Began);
    input.finger(7, TouchPhase::Ended, {100, 100});
    input.pointer_up(world_px(21, 0));
    frame();
    ASSERT_EQ(input.touch_count(), 2);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Ended);
    EXPECT_TRUE(input.mouse_went_up() && !input.mouse_held());
    frame();
    EXPECT_EQ(input.touch_count(), 0);
    // A press and its release within one frame still count as both.
    input.pointer_down(world_px(20, 0));
    input.pointer_up(world_px(20, 0));
    frame();
    EXPECT_TRUE(input.mouse_went_down() && input.mouse_went_up() && !input.mouse_held());
}

TEST_F(InputTest, APressOnAColliderIsDraggedEveryFrameAlsoOutsideItAndReleased) {
    input.pointer_down(world_px(1, 1));
    frame();
    EXPECT_EQ(pressed->downs, 1);
    EXPECT_EQ(input.pressed_object(), &pressed->game_object());
    frame();
    input.pointer_move(world_px(30, 15));  // far outside the box
    frame();
    EXPECT_EQ(pressed->drags, 2);
    input.pointer_up(world_px(30, 15));
    frame();
    EXPECT_EQ(pressed->ups, 1);
    EXPECT_EQ(pressed->drags, 2);
    EXPECT_EQ(input.pressed_object(), nullptr);
    // A press beside every collider reaches nothing.
    input.pointer_down(world_px(30, 15));
    frame();
    input.pointer_up(world_px(30, 15));
    frame();
    EXPECT_EQ(pressed->downs, 1);
    EXPECT_EQ(pressed->ups, 1);
}

TEST_F(InputTest, TheUiTakesPressesOnButtonsAndSpritesButNotOnLabels) {
    // A button, a panel background and a label, all over the world box (which covers UI
    // units -61..61 both ways).
    GameObject& button = engine.create_object("button", root);
    button.transform().set_local_position({-20, 0, 0});
    button.add_component<UiButton>().size = {30, 30};
    GameObject& back = engine.create_object("back", root);
    back.transform().set_local_position({20, 40, 0});
    auto& sprite = back.add_component<UiSprite>();
    sprite.sprite_name = "white";
    sprite.width = sprite.height = 30;
    GameObject& label = engine.create_object("label", root);
    label.transform().set_local_position({20, -40, 0});
    label.add_component<UiLabel>().set_text("125");
    frame();
    struct Case {
        const char* what;
        Vec2 pixel;
        int world_downs;
    };
    const Case cases[] = {
        {"the button", ui_px(-20, 0), 0},
        {"the sprite", ui_px(20, 40), 0},
        {"the label", ui_px(20, -40), 1},
        {"beside them", ui_px(50, 0), 1},
    };
    for (const Case& c : cases) {
        pressed->downs = 0;
        input.pointer_down(c.pixel);
        frame();
        const bool button_held = button.get_component<UiButton>()->pressed();
        input.pointer_up(c.pixel);
        frame();
        EXPECT_EQ(pressed->downs, c.world_downs) << c.what;
        EXPECT_EQ(button_held, std::string(c.what) == "the button") << c.what;
    }
}

}  // namespace
}  // namespace brimwell
