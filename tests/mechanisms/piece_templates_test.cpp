// The pieces' templates in data/prefabs: each one is wired so that it does what it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "level/cup.h"
#include "level/grain_color.h"
#include "level/sugar_emitter.h"
#include "level/sugar_maker.h"
#include "mechanisms/changer.h"
#include "mechanisms/control_line.h"
#include "mechanisms/teleport.h"
#include "pieces_test_support.h"
#include "platform/render/animation.h"
#include "platform/render/render_system.h"
#include "platform/render/renderers.h"
#include "progress/current_level.h"

namespace brimwell::testing {
namespace {

const std::filesystem::path kGameData = std::filesystem::path(BRIMWELL_SOURCE_DIR) / "data";
constexpr const char* kColours[] = {"red", "blue", "green", "yellow", "purple"};

// The real engine runs on the game's own data folder, with no window, so a wrongly wired prefab
// fails here just as it would in play. The tests move time on with frames() and then read
// components, physics and animation directly.
class PieceTemplatesTest : public ::testing::Test {
  protected:
    // The registry is one static object shared by every test in the program, so its values are
    // reset both before and after each test. The video driver has to be chosen before the render
    // system is created, because SDL reads the variable when it starts its video.
    PieceTemplatesTest() {
        log::set_echo(false);
        pieces_registry().reset_values();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine.add_system(std::make_unique<Input>());
        engine.add_system(std::make_unique<PhysicsWorld>());
        engine.add_system(std::make_unique<AnimationSystem>());
        auto system = RenderSystem::create({.window = false, .data_dir = kGameData});
        if (system) render = &engine.add_system(std::move(system));
    }
    ~PieceTemplatesTest() override { pieces_registry().reset_values(); }
    // A fatal assertion cannot be used in a constructor, so a render system that failed to start
    // is reported here, which also keeps the test body from running on a null pointer.
    void SetUp() override { ASSERT_NE(render, nullptr) << log::last_line(); }

    // Throws when the prefab cannot be made, so callers may use the reference without a check and
    // the log line ends up in the test's failure.
    GameObject& make(const std::string& name, Vec2 at) {
        GameObject* o = engine.instantiate(name);
        if (o == nullptr) throw std::runtime_error(log::last_line());
        o->transform().set_position({at.x, at.y, 0});
        return *o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(kFrame);
    }
    // An unknown material gives negative parts, so the comparison that follows fails instead of a
    // null pointer being read.
    Color material(const std::string& name) {
        const Material* m = render->shared_material(name);
        return m != nullptr ? m->color : Color{-1, -1, -1, -1};
    }

    Engine engine{EngineConfig{kGameData, &pieces_registry()}};
    // Points into the engine, which owns the system; null until the constructor has added it.
    RenderSystem* render = nullptr;
};

// No frame is run, so the pieces of all five passes can lie on top of one another at the origin
// without acting on each other.
TEST_F(PieceTemplatesTest, EachChangerIsDrawnInTheColourItGivesAndShowsGrainsInIt) {
    for (const char* colour : kColours) {
        SCOPED_TRACE(colour);
        GameObject& black = make(std::string("piece_changer_") + colour, {0, 0});
        const auto& b = *black.get_component<Changer_black>();
        EXPECT_EQ(black.get_component<SpriteRenderer>()->tint, b.m_color);
        // The grain the cups see in m_color is drawn in a material of that very colour.
        EXPECT_EQ(b.red_material, colour);
        EXPECT_TRUE(same_color(material(b.red_material), b.m_color));
        EXPECT_TRUE(black.get_component<Collider2D>()->is_trigger());

        GameObject& sugar = make(std::string("piece_sugar_changer_") + colour, {0, 0});
        EXPECT_EQ(sugar.get_component<SpriteRenderer>()->tint,
                  sugar.get_component<Changer>()->m_color);
        EXPECT_TRUE(same_color(sugar.get_component<Changer>()->m_color, b.m_color));
        EXPECT_TRUE(sugar.get_component<Collider2D>()->is_trigger());
    }
}

TEST_F(PieceTemplatesTest, TheSecondEmittersGrainsShowWhetherACupWillTakeThem) {
    GameObject& counted = make("piece_sugar", {0, 0});
    GameObject& loose = make("piece_sugar_loose", {5, 0});
    EXPECT_NE(counted.get_component<Sugar>(), nullptr);
    EXPECT_NE(counted.get_component<edit_dynamic_particle>(), nullptr);
    EXPECT_NE(loose.get_component<Sugar>(), nullptr);
    // The missing edit_dynamic_particle is what sets the loose kind apart, and the different
    // sprites below let the player see it.
    EXPECT_EQ(loose.get_component<edit_dynamic_particle>(), nullptr);
    EXPECT_NE(counted.get_component<SpriteRenderer>()->sprite,
              loose.get_component<SpriteRenderer>()->sprite);
    // Both live as long as a grain of the second emitter does.
    EXPECT_EQ(counted.get_component<edit_dynamic_particle>()->m_dead,
              counted.get_component<Sugar>()->m_dead);
}

TEST_F(PieceTemplatesTest, ACupTakesTheCountedGrainsOfTheSecondEmitterOnly) {
    // A cup places itself at (-0.5, 2) within its holder.
    GameObject& holder = engine.create_object("cup_holder");
    // With the cup's own (-0.5, 2) added, the cup stands at (0, -6). Its area of 6 by 2 then
    // covers x from -3 to 3 and y from -7 to -5, so the grains at x -1 and 1 both fall into it.
    holder.transform().set_position({0.5f, -8, 0});
    GameObject& cup = engine.create_object("cup", &holder);
    auto& area = cup.add_component<BoxCollider2D>();
    area.set_size({6, 2});
    area.set_trigger(true);
    GameObject& label = engine.create_object("count", &cup);
    auto& text = label.add_component<TextMesh>();
    Cup& c = cup.add_component<Cup>();
    c.m_text = label.get_handle<TextMesh>();
    c.m_need = 10;
    make("piece_sugar", {-1, 0});
    make("piece_sugar_loose", {1, 0});
    frames(90);
    EXPECT_EQ(c.m_need, 9);
    EXPECT_EQ(text.text, "9");
    // The counted grain carries both components and the loose one only Sugar, so none of the first
    // and one of the second means that just the counted grain was taken away.
    EXPECT_EQ(engine.count_components("edit_dynamic_particle"), 0);
    EXPECT_EQ(engine.count_components("Sugar"), 1);
}

// Three separate columns, at x -6, 0 and 6, keep the grains apart. The right one has two changers,
// red at y 0 and blue at y -6, and its grain meets them in that order.
TEST_F(PieceTemplatesTest, GrainsFallingThroughTheChangersTakeTheirColours) {
    make("piece_changer_red", {0, 0});
    make("piece_changer_red", {6, 0});
    make("piece_sugar_changer_blue", {6, -6});
    make("piece_changer_red", {-6, 0});
    GameObject& poured = make("dp", {-6, 4});
    GameObject& counted = make("piece_sugar", {0, 4});
    GameObject& loose = make("piece_sugar_loose", {6, 4});
    frames(120);
    // Below -8 each grain is past the lowest changer's place at -6, so the colours are compared
    // only once the whole fall is done.
    ASSERT_LT(poured.transform().position().y, -8);
    ASSERT_LT(counted.transform().position().y, -8);
    ASSERT_LT(loose.transform().position().y, -8);
    const Color red = material("red");
    EXPECT_TRUE(same_color(counted.get_component<edit_dynamic_particle>()->getColor(), red));
    // The colour the component reports and the colour the sprite is drawn in are separate values,
    // so both are compared.
    EXPECT_EQ(counted.get_component<SpriteRenderer>()->drawn_color(), red);
    EXPECT_TRUE(same_color(poured.get_component<edit_dynamic_particle>()->getColor(), red));
    EXPECT_EQ(poured.get_component<SpriteRenderer>()->drawn_color(), red);
    // The red changer is not for this kind; the blue one is.
    const Color blue = material("blue");
    EXPECT_TRUE(same_color(loose.get_component<Sugar>()->getColor(), blue));
    EXPECT_EQ(loose.get_component<SpriteRenderer>()->drawn_color(), blue);
}

TEST_F(PieceTemplatesTest, ATeleportEntryAndItsExitMoveAGrainAcross) {
    GameObject& entry = make("piece_teleport", {0, 0});
    GameObject& exit = make("piece_teleport_exit", {20, 10});
    // The two pieces come from separate templates, so the entry is given its exit here, before the
    // first frame.
    entry.get_component<TeleportInput>()->m_output = exit.get_handle<TeleportOuput>();
    GameObject& g = make("piece_sugar", {0, 3});
    bool arrived = false;
    // The grain stands exactly on the exit only in the frame of its arrival and then falls on, so
    // the place is compared after every single frame; 120 frames bound the wait.
    for (int i = 0; i < 120 && !arrived; ++i) {
        frames(1);
        arrived = g.transform().position() == exit.transform().position();
    }
    EXPECT_TRUE(arrived);
}

TEST_F(PieceTemplatesTest, TheWindZonesStreaksMoveAndHoldWhilePaused) {
    for (const char* zone : {"piece_wind", "piece_wind_right"}) {
        SCOPED_TRACE(zone);
        GameObject& w = make(zone, {0, 0});
        GameObject& streak = *w.find_path("streaks/s1");
        frames(2);
        const Vec3 a = streak.transform().position();
        frames(6);
        const Vec3 b = streak.transform().position();
        EXPECT_NE(a, b);
        // Up in the upward zone, right in the other.
        if (std::string(zone) == "piece_wind") {
            EXPECT_GT(b.y, a.y);
            EXPECT_NEAR(b.x, a.x, 1e-4f);
        } else {
            EXPECT_GT(b.x, a.x);
            EXPECT_NEAR(b.y, a.y, 1e-4f);
        }
        engine.set_time_scale(0);
        frames(10);
        // Ten frames with no game time must leave the streak exactly where it was, so no tolerance
        // is given.
        EXPECT_EQ(streak.transform().position(), b);
        // The second zone runs in the same engine and would stand still if the time scale stayed
        // at 0.
        engine.set_time_scale(1);
    }
}

TEST_F(PieceTemplatesTest, TheWindZonesPushTheSugarEmittersGrains) {
    // Without gravity the only speed a grain can have is what a zone gave it.
    engine.system<PhysicsWorld>()->set_gravity({0, 0});
    make("piece_wind", {0, 0});
    make("piece_wind_right", {20, 0});
    GameObject& up = make("dp", {0, 0});
    GameObject& right = make("dp", {20, 0});
    GameObject& second = make("piece_sugar", {2, 3});
    // The entry is reported after the first frame's step, and the force acts during the second.
    frames(2);
    // One step of the push, less the grain's own drag over that step.
    const float drag = 1 + kFrame * up.get_component<Rigidbody2D>()->linear_drag();
    // Before drag the push gives 1100 / 60, about 18.3, upward and 300 / 60, or 5, to the right.
    EXPECT_NEAR(up.get_component<Rigidbody2D>()->velocity().y, 1100 * kFrame / drag, 1e-3f);
    EXPECT_NEAR(right.get_component<Rigidbody2D>()->velocity().x, 300 * kFrame / drag, 1e-3f);
    // The second emitter's grains are not pushed.
    EXPECT_EQ(second.get_component<Rigidbody2D>()->velocity(), (Vec2{0, 0}));
}

TEST_F(PieceTemplatesTest, TheWheelsPaddlesTurnWithIt) {
    GameObject& wheel = make("piece_wooden_wheel", {0, 0});
    const PhysicsWorld& world = *engine.system<PhysicsWorld>();
    frames(1);
    // One frame turns the wheel by at most 9.7 degrees. At radius 1.5 that moves the paddle's
    // middle line about 0.25 off this point, so the paddle still covers it.
    const Collider2D* before = world.overlap_point({1.5f, 0});
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(&before->game_object(), wheel.child("paddle_across"));
    frames(4);  // about 48 degrees on: no paddle lies along the x axis any more
    EXPECT_EQ(world.overlap_point({1.5f, 0}), nullptr);
}

TEST_F(PieceTemplatesTest, TheMovingLineSwingsToItsSecondPlaceOnceTouched) {
    GameObject& control = make("piece_moving_line", {0, 0});
    control.set_name("green_control");  // as a level names it
    GameObject& line = *control.child("line");
    frames(1);
    EXPECT_EQ(line.get_component<SpriteRenderer>()->sprite, "piece_moving_line");
    // The flag is static, so setting it here stands in for the touch that starts the swing.
    control_line::move = true;
    frames(120);
    EXPECT_EQ(line.get_component<SpriteRenderer>()->sprite, "piece_moving_line_on");
    EXPECT_FALSE(control.get_component<Animation>()->is_playing());
    // The angle may be read as -35 or as 325. Adding 35 gives 0 or 360, and the remainder by 360
    // is 0 for both.
    EXPECT_NEAR(std::remainder(control.transform().euler_angles().z + 35, 360.0f), 0, 1.0f);
}

TEST_F(PieceTemplatesTest, TheControlPieceTakesAClick) {
    GameObject& cam = engine.create_object("Main Camera");
    cam.transform().set_position({0, 0, -10});
    cam.add_component<Camera>().orthographic_size = 19.6875f;
    make("piece_control", {10, 5});
    frames(1);
    Input& input = *engine.system<Input>();
    // Half a unit off the piece's centre on both axes, so the click must hit an area and not just
    // the centre point. The press is given between frames and its effect is looked for after the
    // next one.
    input.pointer_down(cam.get_component<Camera>()->world_to_screen({10.5f, 5.5f, 0}));
    frames(1);
    EXPECT_TRUE(control_line::move);
}

TEST_F(PieceTemplatesTest, TheSecondEmitterPoursCountedGrainsOverItsBand) {
    CurrentLevel::level_ = 3;
    engine.create_object("pipe").add_component<Animation>();
    GameObject& maker = make("piece_sugar_maker", {0, 12});
    frames(60 * 4);
    int grains = 0;
    for (edit_dynamic_particle* g : engine.all_components<edit_dynamic_particle>()) {
        ++grains;
        EXPECT_EQ(g->game_object().parent(), &maker);
        EXPECT_NE(g->game_object().get_component<Sugar>(), nullptr);
    }
    // The checks in the loop would also pass with no grains at all; this bound proves that the
    // maker poured during the four seconds.
    EXPECT_GT(grains, 15);
    GameObject& second = make("piece_sugar_maker", {0, -12});
    // Set before the maker's first frame, so that the caption is written from this number.
    second.get_component<SugarMaker>()->m_level = 12;
    frames(1);
    EXPECT_EQ(second.find_path("caption")->get_component<TextMesh>()->text, "Level12");
}

}  // namespace
}  // namespace brimwell::testing
