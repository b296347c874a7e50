// A text box: a label that takes typed text. The label stores the text (scripts read it there)
// and starts with a placeholder ("Press here to Write"); the box draws the label's text itself,
// wrapped into its area and scrolled to the end, with a caret while it has the keyboard.
//
// A press on the box gives it the keyboard: its object carries a UiButton bound to
// "UiTextBox.focus". Focusing clears the placeholder; giving the keyboard up (Return, the box
// hidden, another box focused) puts the placeholder back when nothing was typed. On a desktop
// the window loop hands SDL's text input to the focused box, which turns SDL text input on
// while it has the keyboard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/ui/label.h"
#include "platform/ui/widget.h"

namespace brimwell {

class UiTextBox : public UiWidget {
  public:
    // The label that holds the text; without one, the UiLabel on the box's own object. Data
    // sets it before the box wakes; code that makes a box calls set_label.
    Handle<UiLabel> label;
    // The area the text wraps in, in local units, centred on the object.
    Vec2 size{300, 100};
    // Most characters (code points) the box takes; 0 or less: no limit.
    std::int32_t max_length = 0;

    // Makes `l` the box's label: its text now is the placeholder, and the box draws it.
    void set_label(UiLabel* l);

    // The box that has the keyboard, or nullptr.
    static UiTextBox* focused_box();

    bool focused() const { return focused_box() == this; }
    // Takes the keyboard (the box's button calls it); a placeholder text is cleared.
    void focus();
    // Gives the keyboard up; an empty text becomes the placeholder again.
    void blur();
    // Typed text at the end, cut at max_length; line breaks count as typed.
    void insert(std::string_view utf8);
    // Removes the last character (a whole UTF-8 sequence).
    void erase_back();
    // Empties the text.
    void clear();

    // The label's text as the box first found it.
    const std::string& placeholder() const { return placeholder_; }
    // The label's text ("" without a label).
    std::string text() const;

    // The lines the text wraps into at letter height `height` (measured by `canvas`), last
    // `max_lines` of them (0: all).
    static std::vector<std::string> wrap(std::string_view text, float width, float height,
                                         const Canvas& canvas, std::size_t max_lines = 0);

    // Draws the wrapped text in the label's size and colour, and the caret while focused.
    void draw(Canvas& canvas) override;

  protected:
    void awake() override;
    void on_disable() override { blur(); }
    void on_destroy() override { blur(); }

  private:
    UiLabel* target() const;
    std::string placeholder_;
};

class Registry;

void register_ui_text_box(Registry& registry);

}  // namespace brimwell
