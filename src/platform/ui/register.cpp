#include "platform/ui/register.h"

#include <memory>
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

template <class C>
TypeInfo new_type(std::string name) {
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(C);
    info.create = [] { return std::make_shared<C>(); };
    return info;
}

// A field read and written through the component's own functions, for values that keep an
// invariant (clamped colours and values) or are not plain members.
template <class C, class T, class Get, class Set>
FieldInfo accessor(std::string name, FieldKind kind, Get get, Set set) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = kind;
    f.set = [set](Component& c, const FieldValue& v) {
        set(static_cast<C&>(c), std::get<T>(v));
        return true;
    };
    f.get = [get](const Component& c) -> FieldValue { return get(static_cast<const C&>(c)); };
    return f;
}

template <class C>
FieldInfo color_field() {
    return accessor<C, Color>(
        "color", FieldKind::Color, [](const C& w) { return w.color(); },
        [](C& w, Color c) { w.set_color(c); });
}

void register_button(Registry& registry) {
    TypeInfo info = new_type<UiButton>("UiButton");
    TypeBuilder<UiButton>(info)
        .field("normal_sprite", &UiButton::normal_sprite)
        .field("size", &UiButton::size);
    info.fields.push_back(accessor<UiButton, std::string>(
        "on_click", FieldKind::String, [](const UiButton& b) { return b.on_click; },
        [](UiButton& b, const std::string& text) {
            const std::string problem = UiButton::binding_problem(b.engine().registry(), text);
            if (!problem.empty()) {
                throw DataError("object \"" + b.game_object().name() + "\": UiButton.on_click \"" +
                                text + "\": " + problem);
            }
            b.on_click = text;
        }));
    info.fields.push_back(accessor<UiButton, Handle<GameObject>>(
        "target", FieldKind::Object,
        [](const UiButton& b) {
            GameObject* t = b.target();
            return t != nullptr ? t->handle() : Handle<GameObject>();
        },
        [](UiButton& b, const Handle<GameObject>& h) { b.set_target(h.get()); }));
    registry.add_type(std::move(info));
}

}  // namespace

void register_ui_components(Registry& registry) {
    registry.add<UiRoot>("UiRoot").field("manual_height", &UiRoot::manual_height);
    registry.add<UiPanel>("UiPanel")
        .field("depth", &UiPanel::depth)
        .field("alpha", &UiPanel::alpha);

    TypeInfo label = new_type<UiLabel>("UiLabel");
    label.fields.push_back(accessor<UiLabel, std::string>(
        "text", FieldKind::String, [](const UiLabel& l) { return l.text(); },
        [](UiLabel& l, const std::string& t) { l.set_text(t); }));
    TypeBuilder<UiLabel>(label).field("font_size", &UiLabel::font_size);
    label.fields.push_back(color_field<UiLabel>());
    TypeBuilder<UiLabel>(label)
        .enum_field("alignment", &UiLabel::alignment, {"left", "center", "right"})
        .field<std::int32_t>("depth", &UiLabel::depth);
    registry.add_type(std::move(label));

    TypeInfo sprite = new_type<UiSprite>("UiSprite");
    TypeBuilder<UiSprite>(sprite)
        .field("sprite_name", &UiSprite::sprite_name)
        .field("width", &UiSprite::width)
        .field("height", &UiSprite::height);
    sprite.fields.push_back(color_field<UiSprite>());
    TypeBuilder<UiSprite>(sprite).field<std::int32_t>("depth", &UiSprite::depth);
    registry.add_type(std::move(sprite));

    register_button(registry);

    TypeInfo bar = new_type<UiProgressBar>("UiProgressBar");
    bar.fields.push_back(accessor<UiProgressBar, float>(
        "value", FieldKind::Float, [](const UiProgressBar& b) { return b.value(); },
        [](UiProgressBar& b, float v) { b.set_value(v); }));
    TypeBuilder<UiProgressBar>(bar)
        .field("width", &UiProgressBar::width)
        .field("height", &UiProgressBar::height)
        .field("back_sprite", &UiProgressBar::back_sprite)
        .field("fill_sprite", &UiProgressBar::fill_sprite)
        .field("back_color", &UiProgressBar::back_color)
        .field("fill_color", &UiProgressBar::fill_color);
    bar.fields.push_back(color_field<UiProgressBar>());
    TypeBuilder<UiProgressBar>(bar).field<std::int32_t>("depth", &UiProgressBar::depth);
    registry.add_type(std::move(bar));

    registry.add<UiTextBox>("UiTextBox")
        .field<UiLabel>("label", &UiTextBox::label, "UiLabel")
        .field("size", &UiTextBox::size)
        .field("max_length", &UiTextBox::max_length)
        .field<std::int32_t>("depth", &UiTextBox::depth)
        .op("focus", &UiTextBox::focus);
}

}  // namespace brimwell
