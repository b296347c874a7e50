// Colour changers: which grains each kind recolours, and what the grain stores and shows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "level/grain_color.h"
#include "level/sugar_emitter.h"
#include "level/sugar_maker.h"
#include "mechanisms/changer.h"
#include "pieces_test_support.h"
#include "platform/render/render_system.h"
#include "platform/render/renderers.h"

namespace brimwell::testing {
namespace {

// Also the stored colour of a grain that no changer has touched, which is what the tests for
// ignored grains compare with.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlue{0.2f, 0.4f, 0.9f, 1};
constexpr Color kGreen{0.3f, 0.7f, 0.4f, 1};

::testing::AssertionResult same(Color got, Color want) {
    // Each channel, alpha included, may differ by less than 1e-5, which absorbs float rounding.
    // Returning an AssertionResult lets a failure print both colours.
    if (std::abs(got.r - want.r) < 1e-5f && std::abs(got.g - want.g) < 1e-5f &&
        std::abs(got.b - want.b) < 1e-5f && std::abs(got.a - want.a) < 1e-5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << "), expected ("
           << want.r << ", " << want.g << ", " << want.b << ", " << want.a << ")";
}

class ChangerTest : public PiecesTest {
  protected:
    // The game's catalogue, for its shared materials ("sugar", "red", ...).
    ChangerTest() {
        // SDL reads this variable when it starts video, so it must be set before the render system
        // is created. The dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        auto system = RenderSystem::create(
            {.window = false, .data_dir = std::filesystem::path(BRIMWELL_SOURCE_DIR) / "data"});
        // On failure render stays null and SetUp reports it. The check sits there because a fatal
        // ASSERT cannot be used in a constructor.
        if (system) render = &engine.add_system(std::move(system));
    }
    void SetUp() override { ASSERT_NE(render, nullptr) << log::last_line(); }

    // Prefers a renderer on the grain itself and otherwise takes the one on its "picture" child. A
    // grain with neither would dereference null, so use this only for grains built one of these
    // two ways.
    static SpriteRenderer& picture(GameObject& g) {
        if (auto* r = g.get_component<SpriteRenderer>()) return *r;
        return *g.child("picture")->get_component<SpriteRenderer>();
    }
    // Expected colours are read from the catalogue, so a retuned material does not break the
    // tests. The material must exist, since the result is dereferenced unchecked.
    Color shared(const std::string& material) { return render->shared_material(material)->color; }

    RenderSystem* render = nullptr;
};

TEST_F(ChangerTest, ABlackChangerStoresItsColourAndShowsItsMaterial) {
    auto& changer = piece<Changer_black>({0, 0}, {4, 2});
    changer.m_color = kBlue;
    changer.red_material = "red";
    GameObject& g = grain("dp", {0, 4});
    // Checks the look before the fall, so that the later change to "red" is known to come from the
    // changer.
    EXPECT_TRUE(same(picture(g).drawn_color(), shared("sugar")));
    frames(90);
    ASSERT_LT(pos(g).y, -2);  // it fell through
    // The cups see the changer's colour; the player sees the material, since the tint went to
    // the material the changer replaced.
    EXPECT_TRUE(same_color(g.get_component<edit_dynamic_particle>()->getColor(), kBlue));
    EXPECT_EQ(picture(g).material_name, "red");
    EXPECT_TRUE(same(picture(g).drawn_color(), shared("red")));
}

TEST_F(ChangerTest, ABlackChangerWithoutAMaterialLeavesTheGrainTintedInItsColour) {
    // red_material stays unset, so nothing replaces the material that received the tint and the
    // tint remains visible.
    piece<Changer_black>({0, 0}, {4, 2}).m_color = kBlue;
    GameObject& g = grain("dp", {0, 4});
    frames(90);
    EXPECT_TRUE(same_color(g.get_component<edit_dynamic_particle>()->getColor(), kBlue));
    EXPECT_TRUE(same(picture(g).drawn_color(), kBlue));
}

TEST_F(ChangerTest, ASugarChangerStoresAndTintsItsColour) {
    piece<Changer>({0, 0}, {4, 2}).m_color = kGreen;
    GameObject& g = grain("sugar", {0, 4});
    frames(90);
    // Without a material swap, the stored colour and the drawn colour must agree.
    EXPECT_TRUE(same(g.get_component<Sugar>()->getColor(), kGreen));
    EXPECT_TRUE(same(picture(g).drawn_color(), kGreen));
}

// A grain whose look is not on its own object: a sugar-emitter grain draws through its
// current_image even when another renderer lies beneath it; without one, the first beneath.
TEST_F(ChangerTest, AGrainWithoutARendererOfItsOwnIsTintedWhereItIsDrawn) {
    GameObject& g = engine.create_object("grain");
    // Created before "image" so that it is the first renderer beneath the grain. A search that
    // ignored current_image would tint this one and fail the checks below.
    GameObject& other = engine.create_object("other", &g);
    auto& other_look = other.add_component<SpriteRenderer>();
    GameObject& image = engine.create_object("image", &g);
    auto& image_look = image.add_component<SpriteRenderer>();
    auto& particle = g.add_component<edit_dynamic_particle>();
    particle.current_image = image.handle();
    particle.changeColor(kBlue);
    EXPECT_TRUE(same(image_look.drawn_color(), kBlue));
    EXPECT_TRUE(same(other_look.drawn_color(), kWhite));
    // With the handle cleared, the same call has to fall back to the first renderer beneath, which
    // is the one on "other".
    particle.current_image.reset();
    particle.changeColor(kGreen);
    EXPECT_TRUE(same(other_look.drawn_color(), kGreen));
}

TEST_F(ChangerTest, EachKindIgnoresTheOtherKindsGrains) {
    auto& black = piece<Changer_black>({0, 0}, {4, 2});
    black.m_color = kBlue;
    black.red_material = "red";
    piece<Changer>({10, 0}, {4, 2}).m_color = kGreen;
    // The grains are crossed on purpose: the sugar grain falls through the black changer at x 0
    // and the dp grain through the sugar changer at x 10.
    GameObject& sugar = grain("sugar", {0, 4});
    GameObject& dp = grain("dp", {10, 4});
    frames(90);
    // Both grains must have passed their changer; otherwise an unchanged colour would prove
    // nothing.
    ASSERT_LT(pos(sugar).y, -2);
    ASSERT_LT(pos(dp).y, -2);
    EXPECT_TRUE(same(sugar.get_component<Sugar>()->getColor(), kWhite));
    EXPECT_TRUE(same(picture(sugar).drawn_color(), kWhite));
    EXPECT_TRUE(same(dp.get_component<edit_dynamic_particle>()->getColor(), kWhite));
    // The dp grain is checked by material name because the black changer's visible effect is a
    // material swap; the sugar grain is checked by its drawn colour.
    EXPECT_EQ(picture(dp).material_name, "sugar");
}

TEST_F(ChangerTest, AGrainKeepsItsColourUntilAnotherChangerSetsAnother) {
    // Top to bottom: green, nothing, a changer left white, blue.
    piece<Changer>({0, 0}, {4, 1}).m_color = kGreen;
    piece<Changer>({0, -8}, {4, 1});
    piece<Changer>({0, -16}, {4, 1}).m_color = kBlue;
    GameObject& g = grain("sugar", {0, 2});
    auto colour = [&] { return g.get_component<Sugar>()->getColor(); };
    // Steps until the grain is at or below y, for at most 600 frames. Targets must be given from
    // top to bottom, as one above the grain returns at once.
    auto fall_to = [&](float y) {
        for (int i = 0; i < 600 && pos(g).y > y; ++i)
            frames(1);
    };
    fall_to(-4);
    EXPECT_TRUE(same(colour(), kGreen));
    // From -4 to -7 the grain meets no changer, so this shows that green persists after leaving
    // the first one.
    fall_to(-7);
    EXPECT_TRUE(same(colour(), kGreen));
    fall_to(-12);
    EXPECT_TRUE(same(colour(), kWhite));  // a changer at its default colour turns grains white
    fall_to(-20);
    EXPECT_TRUE(same(colour(), kBlue));
    EXPECT_TRUE(same(picture(g).drawn_color(), kBlue));
}

TEST_F(ChangerTest, AGrainThatLeavesAndEntersAgainIsChangedAgain) {
    auto& changer = piece<Changer_black>({0, 0}, {4, 2});
    changer.m_color = kBlue;
    GameObject& g = grain("dp", {0, 0});
    frames(2);
    auto& particle = *g.get_component<edit_dynamic_particle>();
    ASSERT_TRUE(same_color(particle.getColor(), kBlue));
    // Set back to white by hand, because a second change from blue to blue could not be seen.
    particle.changeColor(kWhite);
    g.transform().set_position({0, 20, 0});
    // These frames let physics register that the grain has left. Without them the move back would
    // not count as a new entry.
    frames(2);
    EXPECT_TRUE(same_color(particle.getColor(), kWhite));
    g.transform().set_position({0, 0, 0});
    frames(2);
    EXPECT_TRUE(same_color(particle.getColor(), kBlue));
}

}  // namespace
}  // namespace brimwell::testing
