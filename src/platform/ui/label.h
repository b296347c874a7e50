// A line of text in the UI: coin counts, the clock's minutes and seconds, titles. It draws
// centred, left- or right-aligned on its object's origin, `font_size` virtual units high.
#pragma once

#include <string>

#include "platform/render/canvas.h"
#include "platform/ui/widget.h"

namespace brimwell {

class UiLabel : public UiWidget {
  public:
    // Height of the letters in virtual units; 0 or less draws nothing.
    float font_size = 24;
    TextAlign alignment = TextAlign::Center;

    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }

    // One text call, when shown with a text and a positive font size.
    void draw(Canvas& canvas) override;

  private:
    std::string text_;
};

class Registry;

void register_ui_label(Registry& registry);

}  // namespace brimwell
