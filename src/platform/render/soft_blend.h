// The pixel arithmetic that drawing straight into ARGB pixels shares (see soft_raster.h).
// Internal to the render module.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/render/soft_raster.h"

namespace brimwell::soft {

// A colour of alpha a, premultiplied and packed two channels to a word (red and blue, alpha
// and green, 16 bits each), with the share 255 - a that the pixel below keeps.
struct Packed {
    std::uint32_t rb, ag, keep;
};
inline Packed pack(Rgba8 c, std::uint32_t a) {
    return {((c.r * a) << 16) | (c.b * a), ((255 * a) << 16) | (c.g * a), 255 - a};
}

// Blends a packed colour over one pixel: each channel becomes src * a + dst * (1 - a), the
// alpha a + dst_alpha * (1 - a), as SDL blends, rounded; two channels per multiply.
inline std::uint32_t blend(std::uint32_t dst, const Packed& c) {
    std::uint32_t rb = (dst & 0x00ff00ffu) * c.keep + c.rb + 0x00800080u;
    std::uint32_t ag = ((dst >> 8) & 0x00ff00ffu) * c.keep + c.ag + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    ag = ((ag + ((ag >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    return rb | (ag << 8);
}

// Blends a row of `n` straight-alpha colours over `n` pixels, each as blend() would with the
// colour premultiplied by its alpha (an opaque colour replaces the pixel, a transparent one
// leaves it). Four pixels at a time where the processor allows.
void blend_row(std::uint32_t* dst, const std::uint32_t* src, int n);
// Blends one straight-alpha colour over `n` pixels, as blend_row() does.
void blend_row(std::uint32_t* dst, std::uint32_t color, int n);

// Blends a premultiplied colour (its channels already times its alpha) over one pixel: each
// channel becomes src + dst * (255 - a) / 255, rounded, the alpha a + dst_alpha * (1 - a).
inline std::uint32_t blend_premultiplied(std::uint32_t dst, std::uint32_t src) {
    const std::uint32_t keep = 255 - (src >> 24);
    std::uint32_t rb = (dst & 0x00ff00ffu) * keep + 0x00800080u;
    std::uint32_t ag = ((dst >> 8) & 0x00ff00ffu) * keep + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    ag = ((ag + ((ag >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    return (rb | (ag << 8)) + src;
}
// Blends a row of `n` premultiplied colours over `n` pixels, as blend_premultiplied().
void blend_premultiplied_row(std::uint32_t* dst, const std::uint32_t* src, int n);

// The first pixel whose centre lies at or past `edge`.
inline int first_pixel(float edge) {
    return static_cast<int>(std::ceil(edge - 0.5f));
}

}  // namespace brimwell::soft
