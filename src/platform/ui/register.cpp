#include "platform/ui/register.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_data.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/root.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_box.h"

namespace brimwell {

namespace {

// The colour of a widget, kept within 0..1 by the widget.
template <class C>
void color_field(TypeBuilder<C>& b) {
    b.template accessor<Color>(
        "color", [](const C& w) { return w.color(); }, [](C& w, Color c) { w.set_color(c); });
}

void register_button(Registry& registry) {
    registry.add<UiButton>("UiButton")
        .field("normal_sprite", &UiButton::normal_sprite)
        .field("size", &UiButton::size)
        .accessor<std::string>(
            "on_click", [](const UiButton& b) { return b.on_click; },
            [](UiButton& b, const std::string& text) {
                const std::string problem = UiButton::binding_problem(b.engine().registry(), text);
                if (!problem.empty()) {
                    throw DataError("object \"" + b.game_object().name() +
                                    "\": UiButton.on_click \"" + text + "\": " + problem);
                }
                b.on_click = text;
            })
        .accessor<Handle<GameObject>>(
            "target", [](const UiButton& b) { return handle_of(b.target()); },
            [](UiButton& b, const Handle<GameObject>& h) { b.set_target(h.get()); });
}

}  // namespace

void register_ui_components(Registry& registry) {
    registry.add<UiRoot>("UiRoot").field("manual_height", &UiRoot::manual_height);
    registry.add<UiPanel>("UiPanel")
        .field("depth", &UiPanel::depth)
        .field("alpha", &UiPanel::alpha);

    auto label = registry.add<UiLabel>("UiLabel");
    label.accessor<std::string>(
        "text", [](const UiLabel& l) { return l.text(); },
        [](UiLabel& l, const std::string& t) { l.set_text(t); });
    label.field("font_size", &UiLabel::font_size);
    color_field(label);
    label.enum_field("alignment", &UiLabel::alignment, {"left", "center", "right"})
        .field<std::int32_t>("depth", &UiLabel::depth);

    auto sprite = registry.add<UiSprite>("UiSprite");
    sprite.field("sprite_name", &UiSprite::sprite_name)
        .field("width", &UiSprite::width)
        .field("height", &UiSprite::height);
    color_field(sprite);
    sprite.field<std::int32_t>("depth", &UiSprite::depth);

    register_button(registry);

    auto bar = registry.add<UiProgressBar>("UiProgressBar");
    bar.accessor<float>(
           "value", [](const UiProgressBar& b) { return b.value(); },
           [](UiProgressBar& b, float v) { b.set_value(v); })
        .field("width", &UiProgressBar::width)
        .field("height", &UiProgressBar::height)
        .field("back_sprite", &UiProgressBar::back_sprite)
        .field("fill_sprite", &UiProgressBar::fill_sprite)
        .field("back_color", &UiProgressBar::back_color)
        .field("fill_color", &UiProgressBar::fill_color);
    color_field(bar);
    bar.field<std::int32_t>("depth", &UiProgressBar::depth);

    registry.add<UiTextBox>("UiTextBox")
        .field<UiLabel>("label", &UiTextBox::label, "UiLabel")
        .field("size", &UiTextBox::size)
        .field("max_length", &UiTextBox::max_length)
        .field<std::int32_t>("depth", &UiTextBox::depth)
        .op("focus", &UiTextBox::focus);
}

}  // namespace brimwell
