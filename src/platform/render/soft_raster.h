// Drawing straight into a 32-bit ARGB picture in memory, for the two things SDL's software
// renderer is slowest at: blended rectangles of one colour (a panel's veil over the whole
// picture) and the soft-edged triangles of lines. The off-screen target of --headless runs
// and `shot` uses these; windows leave everything to SDL. Internal to the render module.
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

// Blends `color` over the pixels whose centres lie in the rectangle from (x, y), `w` by `h`
// pixels. Cost: one multiply-add per channel and pixel.
void blend_rect(const PixelTarget& target, float x, float y, float w, float h, Rgba8 color);

// Blends the triangles of a line in `color`: each vertex has its place in pixels and its
// place across the line (0 and 1 on the edges, 0.5 in the middle), and the alpha fades to
// nothing over the outer `edge` share of either side. Pixels count by their centres, and a
// pixel on an edge two triangles share belongs to one of them only, so a line's strip never
// blends twice. Cost: the pixels the triangles cover, and their bounding boxes.
void blend_line_triangles(const PixelTarget& target, const std::vector<Vec2>& positions,
                          const std::vector<float>& across, const std::vector<int>& indices,
                          float edge, Rgba8 color);

}  // namespace brimwell
