// The platform's parts together in one small scene, played through the scenario runner as the
// game's scenarios are: six sugar grains fall through a trigger gate into a drawn V-shaped
// line, a pause button sits over a world object that listens for presses, and the picture is
// saved with `shot`. Probe scripts of this test count what reaches them.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "app/app.h"
#include "app/runner.h"
#include "app/saved_picture.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"
#include "platform/render/animation_register.h"
#include "platform/render/camera.h"
#include "platform/render/register.h"
#include "platform/ui/register.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

// The scene's script for buttons: counts its clicks, and lifts a grain back above the gate.
class Probe : public Component {
  public:
    static inline std::int32_t presses = 0;
    void pressed() { ++presses; }
    void lift(GameObject& grain) {
        grain.transform().set_position({0, 10, 0});
        if (auto* rb = grain.get_component<Rigidbody2D>()) rb->set_velocity({0, 0});
    }
};

// On the trigger gate: counts every entry of any grain.
class GateProbe : public Component {
  public:
    static inline std::int32_t entries = 0;

  protected:
    void on_trigger_enter(GameObject&) override { ++entries; }
};

// On each grain: counts the trigger areas it entered.
class GrainProbe : public Component {
  public:
    std::int32_t entries = 0;

  protected:
    void on_trigger_enter(GameObject&) override { ++entries; }
};

// On the world object behind the pause button: counts the pointer calls it gets.
class MouseProbe : public Component {
  public:
    static inline std::int32_t downs = 0, drags = 0, ups = 0;

  protected:
    void on_mouse_down() override { ++downs; }
    void on_mouse_drag() override { ++drags; }
    void on_mouse_up() override { ++ups; }
};

const Registry& scene_registry() {
    static const Registry r = [] {
        Registry reg;
        register_physics_components(reg);
        register_render_components(reg);
        register_animation_components(reg);
        register_ui_components(reg);
        reg.add<Probe>("Probe").op("pressed", &Probe::pressed).op("lift", &Probe::lift);
        reg.add<GateProbe>("GateProbe");
        reg.add<GrainProbe>("GrainProbe").field("entries", &GrainProbe::entries);
        reg.add<MouseProbe>("MouseProbe");
        reg.value("Probe.presses", &Probe::presses);
        reg.value("GateProbe.entries", &GateProbe::entries);
        reg.value("MouseProbe.downs", &MouseProbe::downs);
        reg.value("MouseProbe.drags", &MouseProbe::drags);
        reg.value("MouseProbe.ups", &MouseProbe::ups);
        return reg;
    }();
    return r;
}

constexpr int kGrains = 6;
constexpr float kGrainRadius = 0.25f;
// The upper face of the drawn V: its inner corner at (0, -6.576), its arms at 45 degrees.
float tray_top(float x) {
    return -6.576f + std::fabs(x);
}

class PlatformSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene_registry().reset_values();
        log::set_echo(false);
        AppOptions o;
        o.data_dir = fs::path(BRIMWELL_SOURCE_DIR) / "tests" / "fixtures" / "platform";
        o.prefs_file = dir_ / "prefs.db";
        o.settings_file = dir_ / "settings.toml";
        app_ = std::make_unique<App>(scene_registry(), o);
        ASSERT_NE(app_->picture(), nullptr) << log::last_line();
    }
    void TearDown() override {
        app_.reset();
        log::close_file();
        log::set_echo(true);
    }

    // Runs scenario lines on the same app; the runner's verdict must be a pass.
    void play(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        const int code = run_scenario(*app_, in, "proof.scn", out, err);
        ASSERT_EQ(code, kScenarioPassed) << err.str();
    }

    GameObject& object(const std::string& path) {
        GameObject* o = app_->engine().find_any(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    std::unique_ptr<App> app_;
    testing::TempFolder folder_{"scene"};
    const fs::path& dir_ = folder_.path();
};

TEST_F(PlatformSceneTest, GrainsFallThroughTheGateOnceEachAndComeToRestOnTheDrawnLine) {
    play(
        "start proof\n"
        "seconds 6\n"
        "expect GateProbe.entries == 6\n");
    for (int i = 1; i <= kGrains; ++i) {
        const std::string name = "grain" + std::to_string(i);
        SCOPED_TRACE(name);
        GameObject& g = object(name);
        EXPECT_EQ(g.get_component<GrainProbe>()->entries, 1);
        const Vec3 p = g.transform().position();
        // Lying in the V, on its face or on other grains, never sunk into the line: a circle
        // touching a 45-degree face has its centre r * sqrt(2) above the face at its x.
        EXPECT_LT(std::fabs(p.x), 3.0f);
        EXPECT_GE(p.y, tray_top(p.x) + kGrainRadius * std::sqrt(2.0f) - 0.03f);
        EXPECT_LT(p.y, -3.0f);
        EXPECT_LT(g.get_component<Rigidbody2D>()->velocity().length(), 0.05f);
    }
    // At rest: another second moves nothing, and the gate hears nothing more.
    std::vector<Vec3> before;
    for (int i = 1; i <= kGrains; ++i)
        before.push_back(object("grain" + std::to_string(i)).transform().position());
    play("seconds 1\nexpect GateProbe.entries == 6\n");
    for (int i = 1; i <= kGrains; ++i) {
        const Vec3 p = object("grain" + std::to_string(i)).transform().position();
        EXPECT_NEAR(p.x, before[i - 1].x, 0.01f);
        EXPECT_NEAR(p.y, before[i - 1].y, 0.01f);
    }
}

TEST_F(PlatformSceneTest, AGrainThatComesBackEntersTheGateAgainAndOnlyOnceMore) {
    play(
        "start proof\n"
        "seconds 6\n"
        "call Probe.lift grain3\n"
        "seconds 3\n"
        "expect GateProbe.entries == 7\n"
        "expect field grain3 GrainProbe.entries == 2\n"
        "expect field grain1 GrainProbe.entries == 1\n"
        "expect field grain6 GrainProbe.entries == 1\n");
    EXPECT_LT(object("grain3").transform().position().y, -3.0f);
}

TEST_F(PlatformSceneTest, AClickOnTheButtonReachesItsOperationAndNotTheWorldBehindIt) {
    // The pause button's pixels lie over the world object "backdrop" (world x 26..34,
    // y 12..18); the button covers world x 28.2..34.1, y 13.1..18.9.
    play(
        "start proof\n"
        "click pause\n"
        "expect Probe.presses == 1\n"
        "expect MouseProbe.downs == 0\n"
        // A press and release at the world point under the button's centre: still the button.
        "press 31.2 16\n"
        "release\n"
        "expect Probe.presses == 2\n"
        "expect MouseProbe.downs == 0\n"
        "expect MouseProbe.ups == 0\n"
        // Beside the button the press reaches the world object, which is dragged while the
        // pointer is held (also outside it) and hears the release.
        "press 27 13\n"
        "expect MouseProbe.downs == 1\n"
        "move 27.5 13\n"
        "move 0 0\n"
        "release\n"
        "expect MouseProbe.drags == 2\n"
        "expect MouseProbe.ups == 1\n"
        "expect Probe.presses == 2\n");
}

TEST_F(PlatformSceneTest, TheShotShowsTheSkyTheLineTheGateTheGrainsAndTheButton) {
    const fs::path file = dir_ / "proof.png";
    play(
        "start proof\n"
        "seconds 6\n"
        "shot " +
        file.string() + "\n");
    const SavedPicture shot(file);
    ASSERT_TRUE(shot.loaded()) << IMG_GetError();
    ASSERT_EQ(shot.width(), 1280);
    ASSERT_EQ(shot.height(), 720);
    Camera* world = Camera::main(app_->engine());
    ASSERT_NE(world, nullptr);
    auto at = [&](float x, float y) { return shot.at(world->world_to_screen({x, y, 0})); };

    const Rgb sky{0xd9, 0xed, 0xf8};
    EXPECT_TRUE(near(at(-30, -15), sky));
    EXPECT_TRUE(near(at(20, 0), sky));
    // The middle of the line's left arm, in the line's own brown.
    EXPECT_TRUE(near(at(-3.5f, -3.5f), {0x5d, 0x4a, 0x3c}));
    // The gate: a fifth of teal over the sky, where no grain is.
    EXPECT_TRUE(near(at(3.5f, 4), {185, 225, 234}));
    // Each grain's middle shows its own tint (the catalogue's circle is white).
    const Rgb tints[kGrains] = {{0xe5, 0x56, 0x4e}, {0x3f, 0x8f, 0xd8}, {0x4d, 0xb3, 0x6b},
                                {0xf4, 0xc4, 0x31}, {0x9b, 0x66, 0xcc}, {0xff, 0xf7, 0xe8}};
    for (int i = 0; i < kGrains; ++i) {
        const Vec3 p = object("grain" + std::to_string(i + 1)).transform().position();
        EXPECT_TRUE(near(at(p.x, p.y), tints[i], 12)) << "grain" << i + 1;
    }
    // The pause button at virtual (380, 195), 1.5 pixels to the unit: a white bar left of its
    // middle, teal around it.
    EXPECT_TRUE(near(shot.at({640 + 372 * 1.5f, 360 - 197 * 1.5f}), {255, 255, 255}));
    const Rgb ring = shot.at({640 + 400 * 1.5f, 360 - 185 * 1.5f});
    EXPECT_GT(ring.g, ring.r + 60);
    EXPECT_GT(ring.b, ring.r + 60);
}

}  // namespace
}  // namespace brimwell
