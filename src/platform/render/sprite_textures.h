// The catalogue's sprites drawn into the atlas on first use, at a few resolutions each
// (full, half, quarter, ...), so that a sprite is always drawn from a picture no more than
// twice its size on screen and stays sharp without a blurry downscale. Internal to the render
// module. Cost: the first draw of a sprite at a new level rasterises it once.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/atlas.h"
#include "platform/render/sprite_catalogue.h"

namespace brimwell {

class FontSet;

class SpriteTextures {
  public:
    // `exact_small`: pictures up to 64 pixels on screen are drawn into the atlas at exactly
    // their size on screen (up to 16 sizes a sprite), so that a software renderer copies them
    // without scaling: it scales each picture through temporary surfaces, which for a
    // thousand grains costs more than the rest of the frame.
    SpriteTextures(Atlas& atlas, FontSet& fonts, bool exact_small = false)
        : atlas_(atlas), fonts_(fonts), exact_small_(exact_small) {}

    // The picture of `sprite` for a size of `screen_w` x `screen_h` pixels on screen, or
    // nullptr when it could not be made.
    const AtlasRegion* region(const SpriteDef& sprite, float screen_w, float screen_h);

    static constexpr int kLevels = 8;
    static constexpr float kExactUpTo = 64;
    static constexpr std::size_t kExactSizes = 16;

  private:
    using Levels = std::array<std::optional<AtlasRegion>, kLevels>;
    Atlas& atlas_;
    FontSet& fonts_;
    const AtlasRegion* exact(const SpriteDef& sprite, float screen_w, float screen_h);

    std::map<const SpriteDef*, Levels> made_;
    bool exact_small_;
    // Pictures at exact sizes: by sprite, then by whole pixels wide and high.
    std::map<const SpriteDef*, std::map<std::pair<int, int>, AtlasRegion>> exact_;
};

}  // namespace brimwell
