// Drawing straight into a 32-bit ARGB picture in memory, for what SDL's software renderer is
// slowest at: blended rectangles of one colour (a panel's veil over the whole picture), the
// soft-edged triangles of lines and upright pictures, scaled or not (a panel's card). The
// off-screen target of --headless runs and `shot` uses these; windows leave everything to SDL.
// Internal to the render module.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace brimwell {

// A picture in memory: rows of 0xAARRGGBB pixels, `pitch` pixels apart, drawn only inside
// the clip rectangle (x0 <= x < x1, y0 <= y < y1).
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A colour of 0..255 channels, not premultiplied.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// A picture to draw from: rows of 0xAARRGGBB pixels with straight alpha, `pitch` pixels
// apart, `width` by `height` from `pixels` on.
struct PixelSource {
    const std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
};

// A rectangle in pixels (of the target or of a source), from its top left corner.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
};

// The whole pixels a rectangle covers by their centres: x0 <= x < x1, y0 <= y < y1.
struct PixelSpan {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};
PixelSpan covered_pixels(const PixelRect& rect);

// Whether the part `from` is drawn onto `to` at its own size: its size in whole pixels is
// `to`'s, truncated (as SDL takes a picture's size on screen).
bool unscaled(const PixelRect& from, const PixelRect& to);

// Blends the part `from` of `source` (in its pixels) scaled onto the rectangle `to` of the
// target, each channel multiplied by `tint`'s, as SDL's software renderer draws a picture
// with linear scaling: target pixels count by their centres, which map to the part linearly;
// the colour there is interpolated between the four nearest source pixels (straight alpha),
// and the source's outermost pixels stretch past its edge. A part drawn at its own size
// (unscaled()) is put on the nearest whole pixels and copied without filtering, so small
// pictures stay crisp. Cost: a few multiplies per channel and target pixel covered.
void blend_picture(const PixelTarget& target, const PixelRect& to, const PixelSource& source,
                   const PixelRect& from, Rgba8 tint);

// The colours blend_picture() blends for the target pixels `span` (straight alpha, not yet
// tinted), as a picture span.width() pixels wide: so that a picture drawn at the same size
// and place frame after frame is scaled once.
void scale_picture(const PixelSource& source, const PixelRect& from, const PixelRect& to,
                   const PixelSpan& span, std::vector<std::uint32_t>& out);

// Blends `color` over the pixels whose centres lie in the rectangle from (x, y), `w` by `h`
// pixels. Cost: one multiply-add per channel and pixel.
void blend_rect(const PixelTarget& target, float x, float y, float w, float h, Rgba8 color);

// The pixels a line covers and how much: runs along rows, in the order they are blended, so
// that blending them again gives exactly the same picture. A finished line does not change,
// so its coverage is worked out once and blended every frame.
struct LineCoverage {
    struct Run {
        int row, x0, n;
        int alphas;  // where its alphas start in `alphas`; -1 when every pixel has the full alpha
    };
    std::vector<Run> runs;
    std::vector<std::uint8_t> alphas;
    std::uint8_t full = 255;  // the line colour's alpha the coverage was worked out for
    void clear() { runs.clear(), alphas.clear(); }
};

// The coverage of a line's triangles (as blend_line_triangles() below), inside the target's
// clip, for a colour of alpha `alpha`; appended to `out`.
void cover_line_triangles(const PixelTarget& target, const std::vector<Vec2>& positions,
                          const std::vector<float>& across, const std::vector<int>& indices,
                          float edge, std::uint8_t alpha, LineCoverage& out);
// Blends `color` (whose alpha is the coverage's `full`) over the pixels of a coverage.
void blend_coverage(const PixelTarget& target, const LineCoverage& coverage, Rgba8 color);

// Blends the triangles of a line in `color`: each vertex has its place in pixels and its
// place across the line (0 and 1 on the edges, 0.5 in the middle), and the alpha fades to
// nothing over the outer `edge` share of either side. Pixels count by their centres, and a
// pixel on an edge two triangles share belongs to one of them only, so a line's strip never
// blends twice. Cost: the pixels the triangles cover, and their bounding boxes.
void blend_line_triangles(const PixelTarget& target, const std::vector<Vec2>& positions,
                          const std::vector<float>& across, const std::vector<int>& indices,
                          float edge, Rgba8 color);

}  // namespace brimwell
