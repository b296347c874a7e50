/*
 * Draws a label through a single canvas text call and registers the type for data files.
 */
#include "platform/ui/label.h"

#include "platform/engine/registry.h"
#include "platform/engine/transform.h"
#include "platform/ui/color_field.h"

namespace brimwell {

void UiLabel::draw(Canvas& canvas) {
    // Writing the size test as a negated comparison also turns NaN away. A hidden label still goes
    // through while the canvas is preparing.
    if (text_.empty() || !(font_size > 0) || (!shown() && !canvas.preparing())) return;
    canvas.text(text_, transform().world(), font_size, shown_color(), alignment);
}

void register_ui_label(Registry& registry) {
    auto label = registry.add<UiLabel>("UiLabel");
    // Text goes through the getter and setter since text_ is private.
    label.accessor<std::string>(
        "text", [](const UiLabel& l) { return l.text(); },
        [](UiLabel& l, const std::string& t) { l.set_text(t); });
    label.field("font_size", &UiLabel::font_size);
    color_field(label);
    label.enum_field("alignment", &UiLabel::alignment, {"left", "center", "right"})
        .field<std::int32_t>("depth", &UiLabel::depth);
}

}  // namespace brimwell
