/*
 * Compares a picture with a kept copy of the last one, in bands of kBand rows. A changed band
 * gives one rectangle from its leftmost to its rightmost changed pixel, and adjoining bands merge
 * when that adds little area. The copy is updated in the same pass, so a change is reported once,
 * and the returned list is valid only until the next call.
 */
#include "platform/render/changed_parts.h"

#include <algorithm>
#include <cstring>

namespace brimwell {

const std::vector<SDL_Rect>& ChangedParts::find(const SDL_Surface& picture, bool everything) {
    rects_.clear();
    const int w = picture.w, h = picture.h;
    if (picture.format == nullptr || picture.format->BytesPerPixel != 4 || w <= 0 || h <= 0) {
        return rects_;
    }
    const auto row_of = [&](int y) {
        return reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(picture.pixels) +
            static_cast<std::ptrdiff_t>(y) * picture.pitch);
    };
    if (everything || w != width_ || h != height_) {
        width_ = w, height_ = h;
        last_.resize(static_cast<std::size_t>(w) * h);
        // Copied row by row because the picture's pitch may exceed its width in bytes, while the
        // copy is packed.
        for (int y = 0; y < h; ++y)
            std::memcpy(last_.data() + static_cast<std::size_t>(y) * w, row_of(y), w * 4u);
        rects_.push_back({0, 0, w, h});
        return rects_;
    }
    for (int top = 0; top < h; top += kBand) {
        const int bottom = std::min(h, top + kBand);
        int x0 = w, x1 = 0;
        for (int y = top; y < bottom; ++y) {
            const std::uint32_t* now = row_of(y);
            std::uint32_t* was = last_.data() + static_cast<std::size_t>(y) * w;
            if (std::memcmp(now, was, w * 4u) == 0) continue;
            int first = 0, last = w - 1;
            // The rows are known to differ, so both scans stop inside the row without a bounds
            // check.
            while (now[first] == was[first])
                ++first;
            while (now[last] == was[last])
                --last;
            std::memcpy(was + first, now + first, (last - first + 1) * 4u);
            x0 = std::min(x0, first), x1 = std::max(x1, last + 1);
        }
        if (x0 >= x1) continue;
        SDL_Rect r{x0, top, x1 - x0, bottom - top};
        // A band that continues the one above over much the same columns joins it.
        if (!rects_.empty()) {
            SDL_Rect& above = rects_.back();
            const int ux0 = std::min(above.x, r.x), ux1 = std::max(above.x + above.w, r.x + r.w);
            const long joined = static_cast<long>(ux1 - ux0) * (above.h + r.h);
            const long apart = static_cast<long>(above.w) * above.h + static_cast<long>(r.w) * r.h;
            // Merging may cost up to a quarter more area. With shared left edges, 100 x 8 above 80
            // x 8 joins (6400 <= 7200), but above 40 x 8 it stays apart (6400 > 5600).
            if (above.y + above.h == r.y && joined * 4 <= apart * 5) {
                above = {ux0, above.y, ux1 - ux0, above.h + r.h};
                continue;
            }
        }
        rects_.push_back(r);
    }
    return rects_;
}

}  // namespace brimwell
