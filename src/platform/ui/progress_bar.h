// A progress bar: a back sprite across the whole bar and a fill sprite over the left `value`
// of its width, as the sugar bar of the sugar-limited mode empties grain by grain.
#pragma once

#include <string>

#include "platform/engine/math.h"
#include "platform/render/canvas.h"
#include "platform/ui/widget.h"

namespace brimwell {

class UiProgressBar : public UiWidget {
  public:
    // The bar's size in virtual units; where 0, from the back sprite's own size (as sprites).
    float width = 0;
    float height = 0;
    std::string back_sprite;
    std::string fill_sprite;
    // The colours of the two parts; the widget's own colour (Tinted) tints both. Read
    // clamped to 0..1.
    Color back_color;
    Color fill_color;

    // The share filled, always within 0..1.
    float value() const { return value_; }
    // Sets the share, clamped to 0..1; NaN sets 0, so a bar emptied by subtraction reads
    // exactly 0.
    void set_value(float v) { value_ = clamp_unit(v); }

    // The area it covers in local units, as it would be drawn now (its sprite's own size
    // found as UiSprite::area finds it).
    Vec2 area() const;

    // Up to two sprite calls: the back, then the fill when the value is above 0.
    void draw(Canvas& canvas) override;

  private:
    // The fill at `value` of the bar's width, from its left end.
    void draw_fill(Canvas& canvas, const Placement& at, Vec2 size, float value, Color tint) const;
    // The sprite that sizes the bar: the back, or the fill when there is no back.
    const std::string& sizing_sprite() const {
        return back_sprite.empty() ? fill_sprite : back_sprite;
    }

    float value_ = 1;
    std::string seen_sprite_;  // the sizing sprite of the last draw and its own size then
    Vec2 seen_size_;
};

class Registry;

void register_ui_progress_bar(Registry& registry);

}  // namespace brimwell
