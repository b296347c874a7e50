#include "platform/render/scaled_pictures.h"

#include <algorithm>
#include <cmath>

namespace brimwell {

bool ScaledPictures::Key::operator==(const Key& o) const {
    return pixels == o.pixels && from.x == o.from.x && from.y == o.from.y && from.w == o.from.w &&
           from.h == o.from.h && w == o.w && h == o.h && fx == o.fx && fy == o.fy;
}

const std::vector<std::uint32_t>* ScaledPictures::get(const PixelSource& source,
                                                      const PixelRect& from, const PixelRect& to,
                                                      PixelSpan& span) {
    span = covered_pixels(to);
    const auto area = static_cast<std::size_t>(std::max(0, span.width())) *
                      static_cast<std::size_t>(std::max(0, span.height()));
    if (area == 0 || area > kMaxPixels / 4) return nullptr;
    // A picture moved by whole pixels is the same picture.
    const Key key{source.pixels,          from, to.w, to.h, to.x - std::floor(to.x),
                  to.y - std::floor(to.y)};
    ++clock_;
    for (Kept& k : kept_) {
        if (k.key == key && k.pixels.size() == area) {
            k.used = clock_;
            return &k.pixels;
        }
    }
    while (!kept_.empty() && (kept_.size() >= kMaxPictures || total_ + area > kMaxPixels)) {
        auto oldest =
            std::min_element(kept_.begin(), kept_.end(),
                             [](const Kept& a, const Kept& b) { return a.used < b.used; });
        total_ -= oldest->pixels.size();
        kept_.erase(oldest);
    }
    Kept& made = kept_.emplace_back(Kept{key, {}, clock_});
    scale_picture(source, from, to, span, made.pixels);
    total_ += made.pixels.size();
    return &made.pixels;
}

}  // namespace brimwell
