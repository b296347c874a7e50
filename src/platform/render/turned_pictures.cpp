/*
 * Turns a tinted picture once and keeps the result, so that drawing it again at the same step and
 * tint is a plain blend of rows. On a miss, get() premultiplies the source, samples it into a box
 * around the picture's centre and crops the box to its visible part. blend_turned() puts the box
 * back around a point and clips it to the target. A pointer from get() refers to the kept entry,
 * so it must not be used after a later get() has cleared the cache.
 */
#include "platform/render/turned_pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/soft_blend.h"

namespace brimwell {
namespace {

// x * y / 255, rounded.
inline std::uint32_t mul255(std::uint32_t x, std::uint32_t y) {
    // Divides by 255 without a division. For 255 * 255, t is 65153, t >> 8 is 254, and 65407 >> 8
    // gives 255.
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// The source tinted and premultiplied, as four float channels a pixel, with a transparent
// pixel all round so that sampling past the edge fades out.
struct Premultiplied {
    // The size without the rim; at() takes x from -1 to width and y from -1 to height.
    int width = 0, height = 0;
    std::vector<float> channels;  // a, r, g, b
    const float* at(int x, int y) const {
        return channels.data() + (static_cast<std::size_t>(y + 1) * (width + 2) + (x + 1)) * 4;
    }
};

Premultiplied premultiply(const PixelSource& src, Rgba8 tint) {
    Premultiplied p;
    p.width = src.width;
    p.height = src.height;
    // The zeros remain in the rim, which the loops below never write.
    p.channels.assign(static_cast<std::size_t>(src.width + 2) * (src.height + 2) * 4, 0.0f);
    for (int y = 0; y < src.height; ++y) {
        for (int x = 0; x < src.width; ++x) {
            // `pitch` counts pixels here, not bytes.
            const std::uint32_t s = src.pixels[static_cast<std::ptrdiff_t>(y) * src.pitch + x];
            const std::uint32_t a = mul255(s >> 24, tint.a);
            // Tint first, then alpha, on a scale of 0 to 255. Multiplying by alpha before sampling
            // keeps the hidden colour of transparent pixels from leaking into the edges.
            const std::uint32_t r = mul255(mul255((s >> 16) & 0xff, tint.r), a);
            const std::uint32_t g = mul255(mul255((s >> 8) & 0xff, tint.g), a);
            const std::uint32_t b = mul255(mul255(s & 0xff, tint.b), a);
            float* c = const_cast<float*>(p.at(x, y));
            c[0] = static_cast<float>(a), c[1] = static_cast<float>(r);
            c[2] = static_cast<float>(g), c[3] = static_cast<float>(b);
        }
    }
    return p;
}

// The smallest size of at least `least` with the parity of `like`, so that the picture's
// pixel centres fall on the box's when it is not turned.
int box_side(float least, int like) {
    // For `least` 11.2 this starts at 12, which serves an even `like`; an odd one gets 13.
    int n = static_cast<int>(std::ceil(least));
    if ((n - like) % 2 != 0) ++n;
    return n;
}

}  // namespace

std::size_t TurnedPictures::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>{}(k.pixels);
    // Packs two 32-bit fields into each word. The height is cast to unsigned so that a sign could
    // not spread over the width's bits.
    for (const std::uint64_t v : {std::uint64_t(k.width) << 32 | std::uint32_t(k.height),
                                  std::uint64_t(k.turn) << 32 | k.tint})
        h = (h ^ std::hash<std::uint64_t>{}(v)) * 0x9e3779b97f4a7c15ull;
    return h;
}

int TurnedPictures::turn_of(float angle) {
    constexpr float kStep = 2 * std::numbers::pi_v<float> / kTurns;
    if (!std::isfinite(angle)) return 0;
    // Rounds to the nearest step before wrapping, so an angle just short of a full turn becomes 0.
    // The remainder keeps its sign in C++, so step -1 becomes kTurns - 1.
    const long t = std::lround(angle / kStep) % kTurns;
    return static_cast<int>(t < 0 ? t + kTurns : t);
}

const TurnedPicture* TurnedPictures::get(const PixelSource& source, int turn, Rgba8 tint) {
    if (source.pixels == nullptr || source.width <= 0 || source.height <= 0 ||
        source.width > kLargest || source.height > kLargest || turn < 0 || turn >= kTurns) {
        return nullptr;
    }
    const std::uint32_t packed = (std::uint32_t{tint.a} << 24) | (std::uint32_t{tint.r} << 16) |
                                 (std::uint32_t{tint.g} << 8) | tint.b;
    // The source is known by its address and size, not its contents: other pixels written at the
    // same address still find the old picture.
    const Key key{source.pixels, source.width, source.height, turn, packed};
    if (auto it = kept_.find(key); it != kept_.end()) return &it->second;
    // Drops all pictures at once to bound the memory, which ends the life of each pointer returned
    // before.
    if (kept_.size() >= kMaxPictures) kept_.clear();

    const Premultiplied p = premultiply(source, tint);
    const float w = static_cast<float>(source.width), h = static_cast<float>(source.height);
    TurnedPicture out;
    if (turn == 0) {
        // Unturned, sx and sy below come out as i and j, so each pixel is copied as it is and no
        // margin is needed.
        out.box_w = source.width, out.box_h = source.height;
    } else {
        // The diagonal holds the picture at any angle, and the 2 leaves a pixel on each side for
        // the faded edge. A 30 x 40 source gives 52 x 52.
        const float diagonal = std::sqrt(w * w + h * h) + 2;
        out.box_w = box_side(diagonal, source.width);
        out.box_h = box_side(diagonal, source.height);
    }
    const double angle = 2 * std::numbers::pi * turn / kTurns;
    const float c = turn == 0 ? 1.0f : static_cast<float>(std::cos(angle));
    const float s = turn == 0 ? 0.0f : static_cast<float>(std::sin(angle));
    std::vector<std::uint32_t> box(static_cast<std::size_t>(out.box_w) * out.box_h, 0);
    // The bounds start inside out, so x0 < x1 holds only once a visible pixel has been found.
    int x0 = out.box_w, y0 = out.box_h, x1 = 0, y1 = 0;
    for (int j = 0; j < out.box_h; ++j) {
        for (int i = 0; i < out.box_w; ++i) {
            // The box pixel's centre from the box's centre, turned back onto the picture
            // (screen y points down, so a clockwise turn on screen is a positive angle).
            const float px = static_cast<float>(i) + 0.5f - static_cast<float>(out.box_w) * 0.5f;
            const float py = static_cast<float>(j) + 0.5f - static_cast<float>(out.box_h) * 0.5f;
            // Going from box to source leaves no holes in the result. The last half pixel makes
            // whole numbers fall on the centres of source pixels.
            const float sx = px * c + py * s + w * 0.5f - 0.5f;
            const float sy = -px * s + py * c + h * 0.5f - 0.5f;
            // Keeps ix and iy at -1 or more and ix + 1 and iy + 1 within width and height, so the
            // four reads stay inside the padded copy.
            if (sx <= -1 || sy <= -1 || sx >= w || sy >= h) continue;
            const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
            const float fx = sx - static_cast<float>(ix), fy = sy - static_cast<float>(iy);
            const float* a = p.at(ix, iy);
            const float* b = p.at(ix + 1, iy);
            const float* d = p.at(ix, iy + 1);
            const float* e = p.at(ix + 1, iy + 1);
            std::uint32_t v[4];
            for (int k = 0; k < 4; ++k) {
                const float top = a[k] + (b[k] - a[k]) * fx;
                const float bottom = d[k] + (e[k] - d[k]) * fx;
                v[k] = static_cast<std::uint32_t>(
                    std::clamp(std::lround(top + (bottom - top) * fy), 0L, 255L));
            }
            // Rounding may not leave a channel above the alpha it was premultiplied by.
            v[1] = std::min(v[1], v[0]), v[2] = std::min(v[2], v[0]), v[3] = std::min(v[3], v[0]);
            if (v[0] == 0) continue;
            box[static_cast<std::size_t>(j) * out.box_w + i] =
                (v[0] << 24) | (v[1] << 16) | (v[2] << 8) | v[3];
            x0 = std::min(x0, i), x1 = std::max(x1, i + 1);
            y0 = std::min(y0, j), y1 = std::max(y1, j + 1);
        }
    }
    if (x0 < x1) {
        // left and top record where the crop sat in the box, so blend_turned() can still centre by
        // the full box.
        out.left = x0, out.top = y0, out.width = x1 - x0, out.height = y1 - y0;
        out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
        for (int j = 0; j < out.height; ++j)
            std::copy_n(box.begin() + static_cast<std::ptrdiff_t>(j + y0) * out.box_w + x0,
                        out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(j) * out.width);
    }
    ++made_;
    // A picture with nothing visible is kept too, so it is not worked out again at the next call.
    return &kept_.emplace(key, std::move(out)).first->second;
}

void blend_turned(const PixelTarget& t, float cx, float cy, const TurnedPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return;
    // The box's corner is snapped to a pixel before the crop's offset is added, so the amount
    // cropped does not affect where the centre lands.
    const int bx = soft::first_pixel(cx - static_cast<float>(picture.box_w) * 0.5f) + picture.left;
    const int by = soft::first_pixel(cy - static_cast<float>(picture.box_h) * 0.5f) + picture.top;
    const int x0 = std::max(bx, t.x0), x1 = std::min(bx + picture.width, t.x1);
    const int y0 = std::max(by, t.y0), y1 = std::min(by + picture.height, t.y1);
    // Needed for the width, which would otherwise reach the row blend as zero or negative; an
    // empty range of rows just ends the loop.
    if (x0 >= x1) return;
    for (int row = y0; row < y1; ++row) {
        // Skips what was clipped off: with bx = -3 and the target starting at 0, reading begins 3
        // pixels into the row.
        const std::uint32_t* in = picture.pixels.data() +
                                  static_cast<std::ptrdiff_t>(row - by) * picture.width + (x0 - bx);
        soft::blend_premultiplied_row(t.pixels + static_cast<std::ptrdiff_t>(row) * t.pitch + x0,
                                      in, x1 - x0);
    }
}

}  // namespace brimwell
