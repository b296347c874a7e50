// The UI's root scale, the widgets' values and sizes, what they draw and in which order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/transform.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/root.h"
#include "platform/ui/sprite.h"
#include "ui_test_support.h"

namespace brimwell {
namespace {

using ui_testing::RecordingCanvas;
using ui_testing::registry;
using ui_testing::UiTest;
// NaN compares false with everything, so a clamp built from plain comparisons can let it through;
// the cases below pin down what it must become.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class WidgetTest : public UiTest {};

// The scale must be right as soon as the component is added, before any frame has run. After that
// a change of manual_height, or a scale set from outside, is dealt with on the next frame.
TEST_F(WidgetTest, TheRootKeepsItsScaleAtTwoOverTheManualHeight) {
    GameObject& root = ui_root();
    auto& r = root.add_component<UiRoot>();
    const float s = 2.0f / 480;
    EXPECT_EQ(root.transform().local_scale(), (Vec3{s, s, s}));
    // 240 virtual units up is the top of a view of orthographic size 1.
    GameObject& top = object("top", &root);
    // 240 * 2 / 480 = 1, reached through the parent's scale.
    top.transform().set_local_position({0, 240, 0});
    EXPECT_FLOAT_EQ(top.transform().position().y, 1);

    r.manual_height = 720;
    engine.frame(ui_testing::kFrame);
    EXPECT_FLOAT_EQ(root.transform().local_scale().y, 2.0f / 720);
    root.transform().set_local_scale({1, 1, 1});  // a script that should not have
    engine.frame(ui_testing::kFrame);
    EXPECT_FLOAT_EQ(root.transform().local_scale().x, 2.0f / 720);
    // A height of zero or less falls back to 480. The scale before the first bad value is 2 / 720,
    // so a root that merely kept its last good scale would fail here.
    for (std::int32_t bad : {0, -480}) {
        r.manual_height = bad;
        engine.frame(ui_testing::kFrame);
        EXPECT_FLOAT_EQ(root.transform().local_scale().x, s) << bad;
    }
}

TEST_F(WidgetTest, AProgressBarValueIsAlwaysWithinZeroAndOne) {
    auto& bar = object("cspb").add_component<UiProgressBar>();
    EXPECT_EQ(bar.value(), 1);  // full when made, as the sugar bar starts
    // The registry's field is a second way to the same value, used with the component passed in,
    // so it has to obey the same limits as set_value.
    const FieldInfo* field = registry().find("UiProgressBar")->field("value");
    ASSERT_NE(field, nullptr);
    struct Case {
        float set, reads;
    };
    for (const Case c : {Case{0.25f, 0.25f},
                         {1.5f, 1},
                         {-0.2f, 0},
                         {kNaN, 0},
                         {kInf, 1},
                         {-kInf, 0},
                         {-0.0f, 0},
                         {1, 1},
                         {0, 0}}) {
        bar.set_value(c.set);
        EXPECT_EQ(bar.value(), c.reads) << c.set;
        // -0.0f == 0 holds, so the comparison above cannot tell the two zeros apart; the sign bit
        // can.
        EXPECT_FALSE(std::signbit(bar.value())) << c.set;
        // Moves the value away from what set_value left. Without this a field that ignored the
        // next write would still read back the expected number.
        field->set(bar, 0.5f);
        field->set(bar, c.set);  // data and the scenario runner go through the same clamp
        EXPECT_EQ(std::get<float>(field->get(bar)), c.reads) << c.set;
    }
    // The sugar bar, grain by grain: the step taken in floats ends on exactly 0.
    bar.set_value(1);
    // 1 / 74 has no exact float, so after 74 steps a tiny remainder may be left; step 75 then goes
    // below zero and is clamped to 0. Hence either count passes, and the limit of 100 ends the
    // loop if 0 is never reached.
    const float step = 1.0f / 74;
    int grains = 0;
    while (bar.value() != 0 && grains < 100) {
        bar.set_value(bar.value() - step);
        ++grains;
    }
    EXPECT_TRUE(grains == 74 || grains == 75) << grains;
}

TEST_F(WidgetTest, ColoursAreClampedAndEmptyOrSizelessWidgetsDrawNothing) {
    GameObject& root = ui_root();
    auto& label = object("f1", &root).add_component<UiLabel>();
    auto& sprite = object("bg", &root).add_component<UiSprite>();
    auto& bar = object("cspb", &root).add_component<UiProgressBar>();
    // The three widgets are handled through UiWidget, so one rule is checked for all of them: 2
    // becomes 1, while -1 and NaN become 0.
    for (UiWidget* w : std::initializer_list<UiWidget*>{&label, &sprite, &bar}) {
        w->set_color({2, -1, kNaN, 0.5f});
        EXPECT_EQ(w->color(), (Color{1, 0, 0, 0.5f}));
    }
    const FieldInfo* color = registry().find("UiLabel")->field("color");
    color->set(label, Color{1.5f, 0.25f, 0, 3});
    EXPECT_EQ(label.color(), (Color{1, 0.25f, 0, 1}));

    RecordingCanvas canvas;
    draw_ui(canvas);  // no text, no sprite name, no bar sprites
    EXPECT_TRUE(canvas.drawn.empty());
    label.set_text("12");
    // The label now has text, so only its font size can keep it from drawing. The canvas is not
    // cleared between sizes because it must still be empty.
    for (float size : {0.0f, -3.0f, kNaN}) {
        label.font_size = size;
        draw_ui(canvas);
        EXPECT_TRUE(canvas.drawn.empty()) << size;
    }
}

TEST_F(WidgetTest, ASpriteTakesItsSizeFromWidthAndHeightOrFromTheSprite) {
    auto& title = object("paused_text").add_component<UiSprite>();
    title.sprite_name = "level-failed-text";
    RecordingCanvas canvas;
    canvas.sizes["level-failed-text"] = {200, 50};
    struct Case {
        float width, height;
        Vec2 drawn;
    };
    // Zero, negative and NaN all count as not given. One given side scales the other by the
    // sprite's 200 x 50: a width of 310 gives 310 * 50 / 200 = 77.5, and a height of 100 gives 100
    // * 200 / 50 = 400. With both given, the proportions are not kept.
    const Case cases[] = {
        {0, 0, {200, 50}},  {310, 0, {310, 77.5f}}, {0, 100, {400, 100}},    {30, 40, {30, 40}},
        {-5, 0, {200, 50}}, {kNaN, 0, {200, 50}},   {310, -1, {310, 77.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        title.width = c.width;
        title.height = c.height;
        canvas.drawn.clear();
        title.draw(canvas);
        ASSERT_EQ(canvas.drawn.size(), 1u);
        EXPECT_EQ(canvas.drawn[0].size, c.drawn);
        // area() gets no canvas, so it is read after a draw, which had the catalogue's size at
        // hand.
        EXPECT_EQ(title.area(), c.drawn);
    }
    // A sprite the catalogue lacks keeps the width asked for and nothing of a height.
    title.sprite_name = "nowhere";
    // The canvas reports 0 x 0 for an unknown name, so there is no ratio to work a height from.
    // The result must be a plain 0, not the outcome of dividing by a zero width.
    title.width = 310;
    title.height = 0;
    canvas.drawn.clear();
    title.draw(canvas);
    EXPECT_EQ(canvas.drawn.at(0).size, (Vec2{310, 0}));
}

TEST_F(WidgetTest, ALabelDrawsItsTextInVirtualUnitsAtItsPlace) {
    GameObject& root = ui_root();
    root.add_component<UiRoot>();
    GameObject& f2 = object("f2", &root);
    f2.transform().set_local_position({10, 20, 0});
    auto& label = f2.add_component<UiLabel>();
    label.set_text("59");
    label.font_size = 30;
    label.alignment = TextAlign::Right;
    label.set_color({0.2f, 0.4f, 0.6f, 1});
    RecordingCanvas canvas;
    draw_ui(canvas);
    ASSERT_EQ(canvas.drawn.size(), 1u);
    const auto& d = canvas.drawn[0];
    const float s = 2.0f / 480;
    EXPECT_TRUE(d.text);
    EXPECT_EQ(d.what, "59");
    // The height stays in virtual units; the root's scale travels in the placement instead.
    // Applying it to the height as well would shrink the text twice.
    EXPECT_EQ(d.height, 30);
    EXPECT_EQ(d.align, TextAlign::Right);
    EXPECT_EQ(d.color, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_FLOAT_EQ(d.at.position.x, 10 * s);
    EXPECT_FLOAT_EQ(d.at.position.y, 20 * s);
    EXPECT_FLOAT_EQ(d.at.scale.x, s);
}

TEST_F(WidgetTest, AProgressBarFillsValueOfItsWidthFromTheLeft) {
    // The sugar bar as the sugar-limited mode places it: half as wide, high on the screen.
    GameObject& o = object("cspb");
    o.transform().set_local_position({16.8f, 215.7f, 0});
    o.transform().set_local_scale({0.5f, 1, 1});
    auto& bar = o.add_component<UiProgressBar>();
    bar.width = 200;
    bar.height = 20;
    bar.back_sprite = "bar-back";
    bar.fill_sprite = "bar-fill";
    bar.back_color = {0.5f, 0.5f, 0.5f, 1};
    bar.fill_color = {1, 1, 1, 1};
    // The widget's colour multiplies each part's own colour: the back's green is 0.5 * 0.5 = 0.25
    // and the fill's is 1 * 0.5.
    bar.set_color({1, 0.5f, 1, 1});
    bar.set_value(0.25f);

    RecordingCanvas canvas;
    bar.draw(canvas);
    ASSERT_EQ(canvas.names(), (std::vector<std::string>{"bar-back", "bar-fill"}));
    const auto& back = canvas.drawn[0];
    const auto& fill = canvas.drawn[1];
    EXPECT_EQ(back.size, (Vec2{200, 20}));
    EXPECT_FLOAT_EQ(back.at.position.x, 16.8f);
    EXPECT_EQ(back.color, (Color{0.5f, 0.25f, 0.5f, 1}));
    EXPECT_EQ(fill.size, (Vec2{50, 20}));
    // Sprites are placed by their centre. The fill is 200 * 0.25 = 50 wide, so its centre moves
    // left by (200 - 50) / 2 = 75 units, halved by the object's x scale to 37.5. Both left edges
    // are then at -33.2: 16.8 - 100 * 0.5 for the back and -20.7 - 25 * 0.5 for the fill.
    EXPECT_FLOAT_EQ(fill.at.position.x, 16.8f - 75 * 0.5f);  // left edge stays put
    EXPECT_FLOAT_EQ(fill.at.position.y, 215.7f);
    EXPECT_EQ(fill.at.scale, (Vec3{0.5f, 1, 1}));
    EXPECT_EQ(fill.color, (Color{1, 0.5f, 1, 1}));

    bar.set_value(1.5f);
    // The canvas appends to what it has recorded, so it is cleared before each draw whose entries
    // are looked up by index.
    canvas.drawn.clear();
    bar.draw(canvas);
    EXPECT_EQ(canvas.drawn.at(1).size, (Vec2{200, 20}));
    EXPECT_FLOAT_EQ(canvas.drawn.at(1).at.position.x, 16.8f);

    bar.set_value(0);  // empty: the back alone
    canvas.drawn.clear();
    bar.draw(canvas);
    EXPECT_EQ(canvas.names(), (std::vector<std::string>{"bar-back"}));
}

// A pause panel, the five-star panel (drawn at depth 3) and a HUD with a nested clock panel.
class DrawOrderTest : public WidgetTest {
  protected:
    // Builds the scene in the order that settles ties. "icon" is created after "paused_text" but
    // has the lower depth, and the coin label's depth is -1 although its panel is above the pause
    // panel, so sorting by one key alone gives a wrong order.
    void SetUp() override {
        WidgetTest::SetUp();
        GameObject& root = ui_root();
        GameObject& pause = object("pause_panel", &root);
        pause.add_component<UiPanel>();
        sprite(pause, "pause-bg", 0);
        label(object("paused_text", &pause), "Paused", 1);
        sprite(object("icon", &pause), "icon", 0);

        GameObject& five = object("five_star", &root);
        five.add_component<UiPanel>().depth = 3;
        sprite(object("1_anim", &five), "star", 0);

        GameObject& hud = object("hud", &root);
        hud_panel = &hud.add_component<UiPanel>();
        hud_panel->depth = 1;
        coins = &label(object("coin_label", &hud), "5", -1);
        GameObject& clock = object("timer_panel", &hud);
        clock_panel = &clock.add_component<UiPanel>();
        clock_panel->depth = 2;
        minutes = &label(object("f1", &clock), "0:12", 0);
    }
    UiSprite& sprite(GameObject& o, const char* name, int depth) {
        auto& s = o.add_component<UiSprite>();
        s.sprite_name = name;
        s.depth = depth;
        return s;
    }
    UiLabel& label(GameObject& o, const char* text, int depth) {
        auto& l = o.add_component<UiLabel>();
        l.set_text(text);
        l.depth = depth;
        return l;
    }

    // These point at components held by the engine's objects, for the tests to change or read;
    // they stay usable while those objects exist.
    UiPanel* hud_panel = nullptr;
    UiPanel* clock_panel = nullptr;
    UiLabel* coins = nullptr;
    UiLabel* minutes = nullptr;
    RecordingCanvas canvas;
};

// Panel depth is compared first, so "5" with its own depth of -1 still comes after the whole pause
// panel. "pause-bg" and "icon" tie at 0 and keep scene order.
TEST_F(DrawOrderTest, WidgetsDrawByPanelDepthThenTheirOwnDepthThenSceneOrder) {
    draw_ui(canvas);
    EXPECT_EQ(canvas.names(),
              (std::vector<std::string>{"pause-bg", "icon", "Paused", "5", "0:12", "star"}));
    EXPECT_EQ(coins->draw_key().layer, 1);
    EXPECT_EQ(minutes->draw_key().layer, 2);  // the nearest panel decides

    // At 5 the coin label passes the star at 3, while the clock stays at 2. Depths of nested
    // panels are therefore not added together.
    hud_panel->depth = 5;  // the HUD above the stars; its nested clock panel keeps its own
    canvas.drawn.clear();
    draw_ui(canvas);
    EXPECT_EQ(canvas.names(),
              (std::vector<std::string>{"pause-bg", "icon", "Paused", "0:12", "star", "5"}));
}

TEST_F(DrawOrderTest, PanelAlphaFadesWhatIsInItAndADisabledPanelHidesIt) {
    hud_panel->alpha = 0.5f;
    clock_panel->alpha = 0.5f;
    minutes->set_color({1, 1, 1, 0.8f});
    draw_ui(canvas);
    // Gives the colour of the first match. A missing name is reported with ADD_FAILURE because the
    // ASSERT macros need a function returning void; the default colour only lets the test go on.
    auto color_of = [&](const std::string& what) {
        for (const auto& d : canvas.drawn) {
            if (d.what == what) return d.color;
        }
        ADD_FAILURE() << what << " was not drawn";
        return Color{};
    };
    EXPECT_FLOAT_EQ(color_of("5").a, 0.5f);
    // Unlike depth, alpha multiplies through nested panels: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(color_of("0:12").a, 0.2f);
    EXPECT_FLOAT_EQ(color_of("star").a, 1);
    EXPECT_FLOAT_EQ(minutes->color().a, 0.8f);  // the widget's own colour is unchanged

    // 7 counts as 1, so the coin label is fully opaque instead of having an alpha of 7.
    hud_panel->alpha = 7;  // read clamped
    // Only the panel component is switched off; its object and the label stay active, yet the
    // label must not be shown.
    clock_panel->set_enabled(false);
    canvas.drawn.clear();
    draw_ui(canvas);
    EXPECT_FLOAT_EQ(color_of("5").a, 1);
    EXPECT_FALSE(minutes->shown());
    // names() returns a new vector on each call, so one copy is kept: begin and end must come from
    // the same vector.
    const auto names = canvas.names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "0:12"), 0);
}

}  // namespace
}  // namespace brimwell
