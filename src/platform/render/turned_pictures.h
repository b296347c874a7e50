// Small pictures (grains, glyphs, icons) made ready to drop into the off-screen picture:
// tinted, premultiplied and turned to one of kTurns angles once, then kept, so that drawing a
// thousand turning grains a frame is a blended copy of each. Internal to the render module.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/soft_raster.h"

namespace brimwell {

// A picture turned and tinted: premultiplied 0xAARRGGBB pixels, rows from the top. The turned
// picture's centre is the centre of a box `box_w` x `box_h`, of which `pixels` are the part
// from (left, top) on that is not transparent.
struct TurnedPicture {
    int box_w = 0, box_h = 0;
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

class TurnedPictures {
  public:
    // Angles a full turn is divided into (a grain 20 pixels across is off by at most a
    // sixth of a pixel at its rim).
    static constexpr int kTurns = 128;
    // Pictures larger than this on either side are not kept (they are drawn otherwise).
    static constexpr int kLargest = 64;
    // At most this many pictures are kept; past it they are all dropped and made again.
    static constexpr std::size_t kMaxPictures = 4096;

    // The turn of `angle` radians (any value) to the nearest of kTurns.
    static int turn_of(float angle);

    // `source` turned by `turn` kTurns-ths of a full turn clockwise on screen and tinted,
    // kept or made now (bilinear for a turn, a straight copy at 0). Null when it is too large
    // or empty. Valid until the next call.
    const TurnedPicture* get(const PixelSource& source, int turn, Rgba8 tint);

    std::size_t size() const { return kept_.size(); }
    // How many pictures were made so far.
    std::size_t made() const { return made_; }

  private:
    struct Key {
        const std::uint32_t* pixels;
        int width, height, turn;
        std::uint32_t tint;
        bool operator==(const Key& o) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, TurnedPicture, KeyHash> kept_;
    std::size_t made_ = 0;
};

// Blends a turned picture onto the target with its centre at (cx, cy) in pixels, on the
// nearest whole pixels, cut to the target's clip.
void blend_turned(const PixelTarget& target, float cx, float cy, const TurnedPicture& picture);

}  // namespace brimwell
