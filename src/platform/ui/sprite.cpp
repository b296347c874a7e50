/*
 * Chooses which sprite a widget shows, sizes it and draws it. A button on the same object can
 * replace the sprite's name and darken its colour, so both are looked up again at each draw.
 * Drawing also stores the sprite's own size, which area uses when the catalogue gives none.
 */
#include "platform/ui/sprite.h"

#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/color_field.h"

namespace brimwell {

// The view points into the button's or this widget's own string, so it must not be kept across a
// change of either.
std::string_view UiSprite::shown_sprite() const {
    if (const auto* button = game_object().get_component<UiButton>()) {
        if (!button->normal_sprite.empty()) return button->normal_sprite;
    }
    return sprite_name;
}

Vec2 UiSprite::area() const {
    if (width > 0 && height > 0) return {width, height};
    const std::string_view name = shown_sprite();
    Vec2 natural = ui_catalogue_size(engine(), name);
    if (natural == Vec2{} && name == seen_sprite_) natural = seen_size_;
    return fit_size(width, height, natural);
}

void UiSprite::draw(Canvas& canvas) {
    const std::string_view name = shown_sprite();
    if (name.empty() || (!shown() && !canvas.preparing())) return;
    // The string is copied only when the sprite changes, while the size is refreshed at each draw.
    if (name != seen_sprite_) seen_sprite_ = name;
    seen_size_ = canvas.sprite_size(name);
    const Vec2 size = fit_size(width, height, seen_size_);
    Color tint = shown_color();
    if (const auto* button = game_object().get_component<UiButton>(); button && button->pressed()) {
        // Only red, green and blue are scaled, so a held button keeps its opacity.
        tint.r *= UiButton::kPressedShade;
        tint.g *= UiButton::kPressedShade;
        tint.b *= UiButton::kPressedShade;
    }
    canvas.sprite(name, transform().world(), size, tint);
}

void register_ui_sprite(Registry& registry) {
    auto sprite = registry.add<UiSprite>("UiSprite");
    sprite.field("sprite_name", &UiSprite::sprite_name)
        .field("width", &UiSprite::width)
        .field("height", &UiSprite::height);
    color_field(sprite);
    sprite.field<std::int32_t>("depth", &UiSprite::depth);
}

}  // namespace brimwell
