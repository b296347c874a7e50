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
    SpriteTextures(Atlas& atlas, FontSet& fonts) : atlas_(atlas), fonts_(fonts) {}

    // The picture of `sprite` for a size of `screen_w` x `screen_h` pixels on screen, or
    // nullptr when it could not be made.
    const AtlasRegion* region(const SpriteDef& sprite, float screen_w, float screen_h);

    static constexpr int kLevels = 8;

  private:
    using Levels = std::array<std::optional<AtlasRegion>, kLevels>;
    Atlas& atlas_;
    FontSet& fonts_;
    std::map<const SpriteDef*, Levels> made_;
};

}  // namespace brimwell
