// A picture of the sprite catalogue in the UI: panel backgrounds, titles, a button's look.
// Its size comes from `width` and `height` in virtual units, or from the sprite's own size
// where they are 0: setting only the width (a title given width 310 after its sprite changed)
// keeps the sprite's aspect; setting only the height likewise.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/render/canvas.h"
#include "platform/ui/widget.h"

namespace brimwell {

class UiSprite : public UiWidget {
  public:
    std::string sprite_name;
    float width = 0;
    float height = 0;

    // What the widget shows: on the object of a button that has a normal sprite, that sprite
    // (scripts switch a button's look through the button); otherwise `sprite_name`.
    std::string_view shown_sprite() const;
    // The area it covers, in its object's local units, as it would be drawn now: the sprite's
    // own size comes from the render system's catalogue, or (without one) from the canvas of
    // its last draw ({0, 0} when it never drew that sprite).
    Vec2 area() const;

    // One sprite call, when shown with a sprite; darker while its button is held down.
    void draw(Canvas& canvas) override;

  private:
    std::string seen_sprite_;  // the sprite of the last draw and its own size then
    Vec2 seen_size_;
};

class Registry;

void register_ui_sprite(Registry& registry);

}  // namespace brimwell
