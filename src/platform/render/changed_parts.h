// The parts of a picture that changed since it was last shown: a window drawn in software
// hands the display only those, as most of a level's picture stays the same from frame to
// frame and the copy to the display is the frame's largest cost. Internal to the render
// module. Cost: one comparison of the picture with a copy of the last one, and a copy of
// what changed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace brimwell {

class ChangedParts {
  public:
    // Rows compared and reported together.
    static constexpr int kBand = 8;

    // The rectangles of `picture` (32-bit pixels) that differ from the picture last given,
    // which becomes this one. Everything when `everything` is set, at the first call and when
    // the size changed; nothing when the picture is the same.
    const std::vector<SDL_Rect>& find(const SDL_Surface& picture, bool everything);

  private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> last_;
    std::vector<SDL_Rect> rects_;
};

}  // namespace brimwell
