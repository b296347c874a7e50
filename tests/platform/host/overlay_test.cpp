// The desktop host's screens on a real engine: drawn above the game's picture by the render
// system, taking the presses and the back key from the input system while they are shown, and
// closing (the leaderboards) with a click or the back key.
#include <cstdlib>

#include "host_test_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/host/desktop_host.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(BRIMWELL_SOURCE_DIR) / "data";
constexpr float kFrame = 1.0f / 60.0f;

// A game object under the pointer that counts what reaches it.
class Target : public Component {
  public:
    int downs = 0, ups = 0, backs = 0, frames_held = 0;

  protected:
    void update() override {
        const Input* input = engine().system<Input>();
        if (input->back_pressed()) ++backs;
        if (input->mouse_held()) ++frames_held;
    }
    void on_mouse_down() override { ++downs; }
    void on_mouse_up() override { ++ups; }
};

const Registry& registry() {
    static const Registry r;
    return r;
}

class OverlayTest : public host_testing::HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine = std::make_unique<Engine>(EngineConfig{kData, &registry()});
        input = &engine->add_system(std::make_unique<Input>());
        engine->add_system(std::make_unique<PhysicsWorld>());
        auto picture = RenderSystem::create({.window = false, .data_dir = kData});
        ASSERT_NE(picture, nullptr);
        render = &engine->add_system(std::move(picture));
        host = std::make_unique<DesktopHost>(HostRecords::open(file));
        render->set_overlay(&host->overlay());

        GameObject& cam = engine->create_object("Main Camera");
        cam.transform().set_position({0, 0, -10});
        Camera& c = cam.add_component<Camera>();
        c.orthographic_size = 5;
        c.background = {1, 1, 1, 1};
        GameObject& t = engine->create_object("target");
        t.add_component<BoxCollider2D>().set_size({4, 4});
        target = &t.add_component<Target>();
        frame();
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine->frame(kFrame);
    }
    // The middle of the picture: the target in the world, the board on the overlay.
    static constexpr Vec2 kMiddle{640, 360};
    void click() {
        input->pointer_down(kMiddle);
        frame();
        input->pointer_up(kMiddle);
        frame();
    }
    void back() {
        input->press_back();
        frame();
    }
    Color middle_colour() { return render->capture().at(640, 360); }

    std::unique_ptr<Engine> engine;
    Input* input = nullptr;
    RenderSystem* render = nullptr;
    std::unique_ptr<DesktopHost> host;
    Target* target = nullptr;
};

TEST_F(OverlayTest, WithNothingShownPressesAndTheBackKeyReachTheGame) {
    click();
    back();
    EXPECT_EQ(target->downs, 1);
    EXPECT_EQ(target->ups, 1);
    EXPECT_EQ(target->backs, 1);
}

TEST_F(OverlayTest, TheLeaderboardsAreDrawnAboveTheGameAndCloseWithAClick) {
    const Color before = middle_colour();
    host->call("onShowLeaderboardsRequested", {});
    frame();
    const Color board = middle_colour();
    EXPECT_GT(render->last_frame().glyphs, 0);  // the rows' texts
    EXPECT_GT(
        std::abs(board.r - before.r) + std::abs(board.g - before.g) + std::abs(board.b - before.b),
        0.1f);

    input->pointer_down(kMiddle);
    frame();
    EXPECT_TRUE(host->overlay().leaderboards_shown());  // closes on the release
    EXPECT_EQ(target->frames_held, 0);
    input->pointer_up(kMiddle);
    frame();
    EXPECT_FALSE(host->overlay().leaderboards_shown());
    EXPECT_EQ(target->downs, 0);  // the click was the board's, not the game's
    EXPECT_EQ(target->ups, 0);

    frame();
    const Color after = middle_colour();
    EXPECT_NEAR(after.r, before.r, 0.02f);
    EXPECT_NEAR(after.g, before.g, 0.02f);
    click();  // the game has its pointer back
    EXPECT_EQ(target->downs, 1);
}

TEST_F(OverlayTest, TheBackKeyClosesTheLeaderboardsAndTheGameDoesNotSeeIt) {
    host->call("onShowLeaderboardsRequested", {});
    frame();
    back();
    EXPECT_FALSE(host->overlay().leaderboards_shown());
    EXPECT_EQ(target->backs, 0);
    back();
    EXPECT_EQ(target->backs, 1);
}

TEST_F(OverlayTest, TheSplashTakesPressesAndTheBackKeyUntilTheGameRemovesIt) {
    host->show_splash();
    frame();
    click();
    back();
    EXPECT_TRUE(host->overlay().splash_shown());
    EXPECT_EQ(target->downs, 0);
    EXPECT_EQ(target->backs, 0);

    host->call("hideSplashView", {});
    click();
    back();
    EXPECT_EQ(target->downs, 1);
    EXPECT_EQ(target->backs, 1);
}

TEST_F(OverlayTest, APressBelongsToWhatItBeganOn) {
    // Begun on the game, it stays the game's when the board opens, up to its release.
    input->pointer_down(kMiddle);
    frame();
    host->call("onShowLeaderboardsRequested", {});
    frame();
    input->pointer_up(kMiddle);
    frame();
    EXPECT_EQ(target->downs, 1);
    EXPECT_EQ(target->ups, 1);
    EXPECT_TRUE(host->overlay().leaderboards_shown());

    // Begun on the board, it stays the board's when the board goes before the release.
    host->show_splash();
    input->pointer_down(kMiddle);
    frame();
    host->call("hideSplashView", {});
    host->overlay().close_leaderboards();
    frame();
    EXPECT_EQ(target->frames_held, 2);  // the game's own press, in its two frames only
    input->pointer_up(kMiddle);
    frame();
    EXPECT_EQ(target->downs, 1);
    EXPECT_EQ(target->ups, 1);
}

TEST_F(OverlayTest, AClickThatDownsAndUpsInOneFrameClosesTheBoard) {
    host->call("onShowLeaderboardsRequested", {});
    frame();
    input->pointer_down(kMiddle);
    input->pointer_up(kMiddle);
    frame();
    EXPECT_FALSE(host->overlay().leaderboards_shown());
    EXPECT_EQ(target->downs, 0);
}

}  // namespace
}  // namespace brimwell
