// Draws a catalogue sprite into pixels: each layer's coverage is computed per pixel from the
// shape's distance to its edge, so edges are smooth at any resolution without supersampling.
// Internal to the render module. Cost: one distance evaluation per pixel of each layer's box.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/sprite_catalogue.h"

namespace brimwell {

class FontSet;

// Pixels as 0xAARRGGBB with straight (not premultiplied) alpha, rows from the top.
struct Raster {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The sprite at `ppu` pixels per unit (its size rounded up to whole pixels), with `border`
// transparent pixels around it whose colour is bled from the edge, so that filtering at the
// sprite's rim never pulls in black. Text layers need `fonts` (nullptr: they are skipped).
Raster rasterize_sprite(const SpriteDef& sprite, float ppu, FontSet* fonts, int border = 2);

// The sprite's pixel size at `ppu`, without the border.
void sprite_pixel_size(const SpriteDef& sprite, float ppu, int& width, int& height);

}  // namespace brimwell
