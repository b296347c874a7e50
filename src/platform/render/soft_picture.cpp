// blend_picture and scale_picture (see soft_raster.h): upright pictures straight into the
// target's pixels, copied at their own size or scaled bilinearly.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/soft_blend.h"
#include "platform/render/soft_raster.h"

namespace brimwell {
namespace {

// The two source pixels a target pixel's colour lies between, along one axis, and the weight
// of the second (0..256).
struct Tap {
    int i0, i1;
    std::uint32_t w1;
};

// The taps of target pixels [first, last) along one axis: the target rectangle starts at
// `edge`, its part of the source at `start`, `k` source pixels to a target pixel, and the
// source is `size` pixels long.
void find_taps(int first, int last, float edge, float start, float k, int size,
               std::vector<Tap>& out) {
    out.clear();
    const float end = static_cast<float>(size - 1);
    for (int i = first; i < last; ++i) {
        const float s =
            std::clamp(start + (static_cast<float>(i) + 0.5f - edge) * k - 0.5f, 0.0f, end);
        const int i0 = static_cast<int>(s);
        const auto w1 = static_cast<std::uint32_t>((s - static_cast<float>(i0)) * 256 + 0.5f);
        out.push_back({i0, std::min(i0 + 1, size - 1), w1});
    }
}

// p * (256 - w) + q * w, per channel, rounded; two channels per multiply.
inline std::uint32_t mix(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
    const std::uint32_t v = 256 - w;
    const std::uint32_t rb =
        (((p & 0x00ff00ffu) * v + (q & 0x00ff00ffu) * w + 0x00800080u) >> 8) & 0x00ff00ffu;
    const std::uint32_t ag =
        (((p >> 8) & 0x00ff00ffu) * v + ((q >> 8) & 0x00ff00ffu) * w + 0x00800080u) & 0xff00ff00u;
    return rb | ag;
}

// x * y / 255, rounded.
inline std::uint32_t mul255(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Puts one source colour (straight alpha), tinted, over a target pixel.
inline void put(std::uint32_t& dst, std::uint32_t s, const Rgba8& tint) {
    Rgba8 c{static_cast<std::uint8_t>(s >> 16), static_cast<std::uint8_t>(s >> 8),
            static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(s >> 24)};
    c = {static_cast<std::uint8_t>(mul255(c.r, tint.r)),
         static_cast<std::uint8_t>(mul255(c.g, tint.g)),
         static_cast<std::uint8_t>(mul255(c.b, tint.b)),
         static_cast<std::uint8_t>(mul255(c.a, tint.a))};
    if (c.a == 0) return;
    if (c.a == 255) {
        dst = 0xff000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
        return;
    }
    dst = soft::blend(dst, soft::pack(c, c.a));
}

bool whole(float v) {
    return std::fabs(v - std::round(v)) < 1e-3f;
}

// Blends the source pixels [x0 + dx, x1 + dx) x [y0 + dy, y1 + dy) onto the target pixels
// [x0, x1) x [y0, y1), cut to the target's clip and the source.
void copy_blend(const PixelTarget& t, PixelSpan span, const PixelSource& src, int dx, int dy,
                Rgba8 tint) {
    const int x0 = std::max({span.x0, t.x0, -dx}), x1 = std::min({span.x1, t.x1, src.width - dx});
    const int y0 = std::max({span.y0, t.y0, -dy}), y1 = std::min({span.y1, t.y1, src.height - dy});
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    for (int row = y0; row < y1; ++row) {
        const std::uint32_t* in =
            src.pixels + static_cast<std::ptrdiff_t>(row + dy) * src.pitch + dx;
        std::uint32_t* out = t.pixels + static_cast<std::ptrdiff_t>(row) * t.pitch;
        if (!white) {
            for (int col = x0; col < x1; ++col)
                put(out[col], in[col], tint);
            continue;
        }
        // Untinted, the common case of panels.
        if (x1 > x0) soft::blend_row(out + x0, in + x0, x1 - x0);
    }
}

}  // namespace

PixelSpan covered_pixels(const PixelRect& r) {
    return {soft::first_pixel(r.x), soft::first_pixel(r.y), soft::first_pixel(r.x + r.w),
            soft::first_pixel(r.y + r.h)};
}

bool unscaled(const PixelRect& from, const PixelRect& to) {
    const auto same = [](float part, float screen) {
        return whole(part) &&
               (std::fabs(part - screen) < 1e-3f || std::round(part) == std::floor(screen));
    };
    return same(from.w, to.w) && same(from.h, to.h);
}

void scale_picture(const PixelSource& src, const PixelRect& from, const PixelRect& to,
                   const PixelSpan& span, std::vector<std::uint32_t>& out) {
    out.clear();
    if (span.width() <= 0 || span.height() <= 0 || src.width <= 0 || src.height <= 0) return;
    out.resize(static_cast<std::size_t>(span.width()) * span.height());
    thread_local std::vector<Tap> cols, rows;
    find_taps(span.x0, span.x1, to.x, from.x, from.w / to.w, src.width, cols);
    find_taps(span.y0, span.y1, to.y, from.y, from.h / to.h, src.height, rows);
    std::uint32_t* o = out.data();
    for (const Tap& ty : rows) {
        const std::uint32_t* r0 = src.pixels + static_cast<std::ptrdiff_t>(ty.i0) * src.pitch;
        const std::uint32_t* r1 = src.pixels + static_cast<std::ptrdiff_t>(ty.i1) * src.pitch;
        for (const Tap& tx : cols) {
            const std::uint32_t a = r0[tx.i0], b = r0[tx.i1], c = r1[tx.i0], d = r1[tx.i1];
            // Inside a picture's flat areas the four are one colour.
            *o++ = a == b && c == d && a == c ? a : mix(mix(a, b, tx.w1), mix(c, d, tx.w1), ty.w1);
        }
    }
}

void blend_picture(const PixelTarget& t, const PixelRect& to, const PixelSource& src,
                   const PixelRect& from, Rgba8 tint) {
    if (tint.a == 0 || src.pixels == nullptr || src.width <= 0 || src.height <= 0) return;
    if (!(to.w > 0) || !(to.h > 0) || !(from.w > 0) || !(from.h > 0)) return;
    if (unscaled(from, to)) {
        // On the nearest whole pixels, in the target and in the source.
        const int x = soft::first_pixel(to.x), y = soft::first_pixel(to.y);
        const int fx = static_cast<int>(std::round(from.x));
        const int fy = static_cast<int>(std::round(from.y));
        const int w = static_cast<int>(std::round(from.w));
        const int h = static_cast<int>(std::round(from.h));
        copy_blend(t, {x, y, x + w, y + h}, src, fx - x, fy - y, tint);
        return;
    }
    PixelSpan span = covered_pixels(to);
    span = {std::max(span.x0, t.x0), std::max(span.y0, t.y0), std::min(span.x1, t.x1),
            std::min(span.y1, t.y1)};
    if (span.width() <= 0 || span.height() <= 0) return;
    thread_local std::vector<std::uint32_t> scaled;
    scale_picture(src, from, to, span, scaled);
    const PixelSource picture{scaled.data(), span.width(), span.width(), span.height()};
    copy_blend(t, span, picture, -span.x0, -span.y0, tint);
}

}  // namespace brimwell
