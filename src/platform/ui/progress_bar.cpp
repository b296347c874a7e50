/*
 * Draws a bar as a back sprite with a fill sprite over its left part, and works out the bar's area
 * outside drawing. Both paths size the bar with fit_size; draw asks the canvas for the sprite's
 * own size and remembers it, and area falls back on that memory when the catalogue has no size.
 */
#include "platform/ui/progress_bar.h"

#include "platform/engine/registry.h"
#include "platform/engine/transform.h"
#include "platform/ui/color_field.h"

namespace brimwell {

namespace {

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

Vec2 UiProgressBar::area() const {
    if (width > 0 && height > 0) return {width, height};
    Vec2 natural = ui_catalogue_size(engine(), sizing_sprite());
    // The remembered size counts only for the same sprite; after a switch it would be the old
    // sprite's.
    if (natural == Vec2{} && sizing_sprite() == seen_sprite_) natural = seen_size_;
    return fit_size(width, height, natural);
}

void UiProgressBar::draw(Canvas& canvas) {
    if (!shown() && !canvas.preparing()) return;
    if (seen_sprite_ != sizing_sprite()) seen_sprite_ = sizing_sprite();
    seen_size_ = canvas.sprite_size(seen_sprite_);
    const Vec2 size = fit_size(width, height, seen_size_);
    const Placement at = transform().world();
    const Color tint = shown_color();
    if (!back_sprite.empty()) {
        canvas.sprite(back_sprite, at, size, times(tint, clamp_color(back_color)));
    }
    if (fill_sprite.empty()) return;
    const Color fill_tint = times(tint, clamp_color(fill_color));
    // Eight fills are drawn, at 1, 1/2 and so on down to 1/128; 1/256 fails the loop's test.
    if (canvas.preparing()) {
        // Made ahead at every halving of the fill, whatever it is now: a sprite's pictures
        // come in sizes a half apart, so these serve every fill the bar passes through.
        for (float value = 1; value > 1.0f / 256; value *= 0.5f)
            draw_fill(canvas, at, size, value, fill_tint);
        return;
    }
    if (value_ > 0) draw_fill(canvas, at, size, value_, fill_tint);
}

void UiProgressBar::draw_fill(Canvas& canvas, const Placement& at, Vec2 size, float value,
                              Color tint) const {
    const float fill = size.x * value;
    Placement fill_at = at;
    // The shift keeps the left end fixed: a bar 200 wide at 0.25 has a fill 50 wide moved by -75,
    // so it spans -100 to -50.
    fill_at.position = at.apply({(fill - size.x) * 0.5f, 0, 0});
    canvas.sprite(fill_sprite, fill_at, {fill, size.y}, tint);
}

void register_ui_progress_bar(Registry& registry) {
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
    // The value type is spelled out because depth is a member of the base UiWidget, so the
    // pointer's class is not UiProgressBar.
    bar.field<std::int32_t>("depth", &UiProgressBar::depth);
}

}  // namespace brimwell
