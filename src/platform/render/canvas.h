// What a drawable component draws with. The render system implements it over SDL2; a frame's
// draw calls are collected, sorted and sent to the GPU (or the software renderer) in batches,
// so drawing many grains of one sprite costs one geometry call.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace brimwell {

enum class TextAlign { Left, Center, Right };
enum class FontWeight { Regular, Bold };

class Canvas {
  public:
    virtual ~Canvas() = default;

    // A sprite of the catalogue, centred on `at`, `size` wide and high in the local units of
    // `at` (its scale applies; a rotation about x or y narrows it by the cosine). An unknown
    // sprite draws nothing and is logged once.
    virtual void sprite(std::string_view name, const Placement& at, Vec2 size, Color tint) = 0;
    // The sprite's own size in its catalogue units, or {0, 0} when the catalogue lacks it.
    virtual Vec2 sprite_size(std::string_view name) const = 0;
    // One line of text whose letters are `height` high in the local units of `at`, aligned on
    // the placement's origin.
    virtual void text(std::string_view text, const Placement& at, float height, Color color,
                      TextAlign align) = 0;
    // As text(), in the bold face when `weight` says so (the render system's canvas draws
    // both; a canvas of its own may ignore the weight).
    virtual void styled_text(std::string_view text, const Placement& at, float height, Color color,
                             TextAlign align, FontWeight weight) {
        (void)weight;
        this->text(text, at, height, color, align);
    }
    // The width and height `text` takes at letter height `height`.
    virtual Vec2 measure_text(std::string_view text, float height) const = 0;
    // A line through world points, `width` wide in world units (a triangle strip).
    virtual void polyline(const std::vector<Vec3>& points, float width, Color color) = 0;
    // True while the render system makes a scene's pictures ahead of the frames that show
    // them (when the scene loads): a drawable hidden now draws all the same, so that a panel
    // that appears later finds its pictures made. Nothing reaches the picture meanwhile.
    virtual bool preparing() const { return false; }
};

}  // namespace brimwell
