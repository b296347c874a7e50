// The text box: focus by its button, the placeholder, typing and erasing, one box with the
// keyboard at a time, and the wrapped text it draws in place of its label.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_box.h"
#include "ui_test_support.h"

namespace brimwell {
namespace {

using ui_testing::RecordingCanvas;
using ui_testing::UiTest;

constexpr const char* kPlaceholder = "Press here to Write";

// A feedback form's text box: "mail_box" with its button and the child "Label".
class TextBoxTest : public UiTest {
  protected:
    // The base fixture's engine is a member of UiTest, so it is already built when this
    // constructor runs and make_box can create objects in it.
    TextBoxTest() { box = &make_box("mail_box"); }

    // Builds the box under "UI Root", where draw_ui looks for drawables. The label has its text
    // before set_label hands it over, and that text is what the tests expect back as the
    // placeholder. The child can be called "Label" in more than one box because each box is given
    // its own label by pointer.
    UiTextBox& make_box(const std::string& name) {
        GameObject& o = object(name, &ui_root());
        GameObject& l = object("Label", &o);
        UiLabel& label = l.add_component<UiLabel>();
        label.set_text(kPlaceholder);
        label.font_size = 20;
        UiTextBox& b = o.add_component<UiTextBox>();
        b.set_label(&label);
        b.size = {200, 60};
        UiButton& button = o.add_component<UiButton>();
        button.size = {200, 60};
        // The operation is found by name on the target, which is the object that carries both the
        // button and the box, so a click focuses this box and not another.
        button.on_click = "UiTextBox.focus";
        button.set_target(&o);
        return b;
    }
    std::string label_text(const UiTextBox& b) const { return b.label->text(); }
    // Dereferences without a check, so it is only for boxes from make_box, which put a button on
    // the same object.
    UiButton& button_of(UiTextBox& b) { return *b.game_object().get_component<UiButton>(); }

    UiTextBox* box = nullptr;
};

TEST_F(TextBoxTest, ItsButtonGivesItTheKeyboardAndThePlaceholderMakesRoom) {
    EXPECT_FALSE(box->focused());
    EXPECT_EQ(box->placeholder(), kPlaceholder);
    ASSERT_TRUE(button_of(*box).click());
    EXPECT_TRUE(box->focused());
    EXPECT_EQ(UiTextBox::focused_box(), box);
    EXPECT_EQ(label_text(*box), "");
    box->insert("Too hard");
    box->insert(" at level 9");
    EXPECT_EQ(label_text(*box), "Too hard at level 9");
    box->blur();
    EXPECT_FALSE(box->focused());
    EXPECT_EQ(label_text(*box), "Too hard at level 9");
    // Focusing again keeps typed text.
    box->focus();
    EXPECT_EQ(label_text(*box), "Too hard at level 9");
}

TEST_F(TextBoxTest, GivingUpTheKeyboardWithNothingTypedBringsThePlaceholderBack) {
    box->focus();
    box->insert("x");
    box->erase_back();
    box->blur();
    EXPECT_EQ(label_text(*box), kPlaceholder);
}

TEST_F(TextBoxTest, OneBoxHasTheKeyboardAtATime) {
    UiTextBox& other = make_box("name_box");
    box->focus();
    other.focus();
    // No blur is called on the first box: focusing the other one takes the keyboard away, and as
    // nothing was typed the placeholder comes back too.
    EXPECT_FALSE(box->focused());
    EXPECT_TRUE(other.focused());
    EXPECT_EQ(label_text(*box), kPlaceholder);
}

TEST_F(TextBoxTest, HidingTheBoxGivesUpTheKeyboard) {
    box->focus();
    box->insert("hello");
    box->game_object().set_active(false);
    EXPECT_EQ(UiTextBox::focused_box(), nullptr);
    EXPECT_EQ(label_text(*box), "hello");
}

TEST_F(TextBoxTest, TypingCountsCharactersNotBytes) {
    box->focus();
    // The first four characters take 1 + 2 + 1 + 2 = 6 bytes. A limit counted in bytes would stop
    // after "déj", and the insert keeps what fits instead of refusing the whole text.
    box->max_length = 4;
    box->insert("d\xc3\xa9j\xc3\xa0 vu");  // "déjà vu": 7 characters, 9 bytes
    EXPECT_EQ(label_text(*box), "d\xc3\xa9j\xc3\xa0");
    box->erase_back();  // the whole "à"
    EXPECT_EQ(label_text(*box), "d\xc3\xa9j");
    box->erase_back();
    box->erase_back();
    EXPECT_EQ(label_text(*box), "d");
    box->erase_back();
    box->erase_back();  // nothing left: nothing happens
    EXPECT_EQ(label_text(*box), "");
}

TEST(TextBoxWrap, LinesFitTheWidthAndTheEndStaysInView) {
    RecordingCanvas canvas;  // a character is half the letter height wide: 10 units at 20
    const struct {
        const char* text;
        float width;
        // 0 sets no limit. With 2, "a b c d e f" at 30 units wraps to three lines and the first,
        // "a b", is dropped, so the newest text stays visible.
        std::size_t max_lines;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 100, 0, {""}},
        {"short", 100, 0, {"short"}},
        {"aaa bbb ccc", 70, 0, {"aaa bbb", "ccc"}},
        {"aaaaaaaaaaaa", 50, 0, {"aaaaa", "aaaaa", "aa"}},
        {"one\ntwo\n\nfour", 100, 0, {"one", "two", "", "four"}},
        {"a b c d e f", 30, 2, {"c d", "e f"}},
    };
    // A line may fill the width exactly: "aaa bbb" is 7 characters, 70 units of 70. A word too
    // long for a line is cut, 12 letters at 50 units giving 5, 5 and 2.
    for (const auto& c : cases) {
        EXPECT_EQ(UiTextBox::wrap(c.text, c.width, 20, canvas, c.max_lines), c.lines)
            << ::testing::PrintToString(c.text);
    }
}

TEST_F(TextBoxTest, TheBoxDrawsTheTextOnceAndThePlaceholderSofter) {
    RecordingCanvas hint;
    draw_ui(hint);
    ASSERT_EQ(hint.drawn.size(), 1u);  // the label itself stays quiet
    EXPECT_EQ(hint.drawn[0].what, kPlaceholder);
    EXPECT_LT(hint.drawn[0].color.a, 1.0f);

    box->focus();
    box->insert("Great game, thanks for the levels!");
    box->blur();
    RecordingCanvas typed;
    draw_ui(typed);
    ASSERT_EQ(typed.drawn.size(), 2u);  // 34 characters of 10 units in a box 200 wide
    // "Great game, thanks" is 18 characters, 180 units; adding " for" would make 220, over the 200
    // of the box, so the break falls there.
    EXPECT_EQ(typed.names(), (std::vector<std::string>{"Great game, thanks", "for the levels!"}));
    EXPECT_EQ(typed.drawn[0].color.a, 1.0f);
    EXPECT_EQ(typed.drawn[0].align, TextAlign::Left);
    // y grows upwards, so the first line has the greater y.
    EXPECT_GT(typed.drawn[0].at.position.y, typed.drawn[1].at.position.y);
}

}  // namespace
}  // namespace brimwell
