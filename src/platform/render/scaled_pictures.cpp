/*
 * Keeps scaled pictures in a map and hands out pointers into it. Both get() and prepared() go
 * through find(), which works out the covered pixels, looks the picture up and, on a miss, may
 * decline, or evicts old entries and scales a new one. prepared() then tints and premultiplies a
 * new entry in place, so tinted and untinted pictures live under different keys. Each request
 * advances one clock, which orders the entries for eviction.
 */
#include "platform/render/scaled_pictures.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace brimwell {
namespace {

// x * y / 255, rounded.
inline std::uint32_t mul255(std::uint32_t x, std::uint32_t y) {
    // Adding t >> 8 makes dividing by 256 act as dividing by 255: 255 * 255 gives t = 65153, then
    // (65153 + 254) >> 8 = 255, where t >> 8 alone would give 254.
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Mixes a value into a hash (the boost way).
inline void mix(std::size_t& h, std::size_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

}  // namespace

bool ScaledPictures::Key::operator==(const Key& o) const {
    // The source is known by the address of its pixels, not by their contents.
    return pixels == o.pixels && from.x == o.from.x && from.y == o.from.y && from.w == o.from.w &&
           from.h == o.from.h && w == o.w && h == o.h && fx == o.fx && fy == o.fy && tint == o.tint;
}

std::size_t ScaledPictures::KeyHash::operator()(const Key& k) const {
    // Hashes the same fields that operator== compares; a field added to one belongs in the other,
    // or equal keys could hash apart.
    std::size_t h = std::hash<const void*>{}(k.pixels);
    // + 0 turns -0 into 0, which compares equal.
    for (const float f : {k.from.x, k.from.y, k.from.w, k.from.h, k.w, k.h, k.fx, k.fy})
        mix(h, std::bit_cast<std::uint32_t>(f + 0.0f));
    mix(h, k.tint);
    return h;
}

void ScaledPictures::begin_frame() {
    asked_.begin_frame();
}

ScaledPictures::Kept* ScaledPictures::find(const PixelSource& source, const PixelRect& from,
                                           const PixelRect& to, std::uint32_t tint, PixelSpan& span,
                                           bool ahead, bool& fresh) {
    fresh = false;
    span = covered_pixels(to);
    const auto area = static_cast<std::size_t>(std::max(0, span.width())) *
                      static_cast<std::size_t>(std::max(0, span.height()));
    // The limit is 1572864 pixels, so 1536 x 1024 is still kept. The span is already set when this
    // returns null.
    if (area == 0 || area > kMaxPixels / 4) return nullptr;
    // A picture moved by whole pixels is the same picture.
    const Key key{source.pixels,           from, to.w, to.h, to.x - std::floor(to.x),
                  to.y - std::floor(to.y), tint};
    ++clock_;
    // Callers read the pixels by the span's width and height, so an entry of another size counts
    // as a miss.
    if (auto it = kept_.find(key); it != kept_.end() && it->second.picture.pixels.size() == area) {
        it->second.used = clock_;
        return &it->second;
    }
    // Comes after the lookup, so a kept picture is returned without waiting, and before the
    // eviction, so a waiting one pushes nothing out.
    if (wait_for_steady_ && !ahead && !asked_.steady(key)) return nullptr;
    kept_.erase(key);
    // Room is made before the new entry goes in, so it cannot evict itself.
    while (!kept_.empty() && (kept_.size() >= kMaxPictures || total_ + area > kMaxPixels)) {
        auto oldest = std::min_element(
            kept_.begin(), kept_.end(),
            [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        total_ -= oldest->second.picture.pixels.size();
        kept_.erase(oldest);
    }
    fresh = true;
    ++made_;
    Kept& made = kept_.emplace(key, Kept{{}, clock_}).first->second;
    scale_picture(source, from, to, span, made.picture.pixels);
    // Counted after scaling, because scale_picture() leaves the vector empty for a source without
    // width or height.
    total_ += made.picture.pixels.size();
    return &made;
}

const std::vector<std::uint32_t>* ScaledPictures::get(const PixelSource& source,
                                                      const PixelRect& from, const PixelRect& to,
                                                      PixelSpan& span, bool ahead) {
    bool fresh = false;
    Kept* k = find(source, from, to, 0, span, ahead, fresh);
    return k != nullptr ? &k->picture.pixels : nullptr;
}

const PreparedPicture* ScaledPictures::prepared(const PixelSource& source, const PixelRect& from,
                                                const PixelRect& to, Rgba8 tint, PixelSpan& span,
                                                bool ahead) {
    // Never 0: a tint of all zeros draws nothing and does not come here.
    const std::uint32_t packed = (std::uint32_t{tint.a} << 24) | (std::uint32_t{tint.r} << 16) |
                                 (std::uint32_t{tint.g} << 8) | tint.b;
    // Key tint 0 belongs to get(), whose pixels are straight alpha and would be wrong here.
    if (packed == 0) return nullptr;
    bool fresh = false;
    Kept* k = find(source, from, to, packed, span, ahead, fresh);
    if (k == nullptr) return nullptr;
    // Only once per entry: a second pass would tint and multiply the stored pixels again.
    if (fresh) {
        // Tinted and premultiplied as put() blends a straight colour: each channel times the
        // tint's, then times the alpha.
        bool opaque = true;
        for (std::uint32_t& p : k->picture.pixels) {
            // Pixel alpha 128 under tint alpha 128 gives a = 64; red 200 under tint red 255 stays
            // 200, then becomes 50. No channel exceeds a, which blend_premultiplied() relies on.
            const std::uint32_t a = mul255(p >> 24, tint.a);
            const std::uint32_t r = mul255(mul255((p >> 16) & 0xff, tint.r), a);
            const std::uint32_t g = mul255(mul255((p >> 8) & 0xff, tint.g), a);
            const std::uint32_t b = mul255(mul255(p & 0xff, tint.b), a);
            p = (a << 24) | (r << 16) | (g << 8) | b;
            opaque = opaque && a == 255;
        }
        k->picture.opaque = opaque;
    }
    return &k->picture;
}

}  // namespace brimwell
