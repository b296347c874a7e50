// The catalogue's sprites drawn into the atlas on first use, at a few resolutions each
// (full, half, quarter, ...), so that a sprite is always drawn from a picture no more than
// twice its size on screen and stays sharp without a blurry downscale. Internal to the render
// module. Cost: the first draw of a sprite at a new level rasterises it once; prepare() does
// that ahead, when a scene loads, for the pictures its hidden panels will show.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/render/atlas.h"
#include "platform/render/sprite_catalogue.h"
#include "platform/render/steady_asks.h"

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
    // nullptr when it could not be made. A picture at exactly a small size is made, while
    // waiting for steady sizes, at once for the sprite's first size and otherwise once the
    // sprite is asked for at that size on two frames running (or at once when `ahead`): a
    // sprite whose size animates (a star popping in) is drawn from its levels instead of
    // making a picture for every size it passes through.
    const AtlasRegion* region(const SpriteDef& sprite, float screen_w, float screen_h,
                              bool ahead = false);
    // Makes the pictures region() gives for that size now, and with `every_level` also every
    // smaller level (for a sprite whose size animates down from there; its new sizes wait
    // to hold from now on).
    void prepare(const SpriteDef& sprite, float screen_w, float screen_h, bool every_level);
    // A new frame begins (for telling sizes that hold from sizes passed through).
    void begin_frame();
    // Whether a picture at exactly a small size waits for the size to hold, as region()
    // says (off by default: made at first use, as for a picture drawn once, a headless shot).
    void set_wait_for_steady(bool on) { wait_for_steady_ = on; }

    static constexpr int kLevels = 8;
    static constexpr float kExactUpTo = 64;
    static constexpr std::size_t kExactSizes = 16;

  private:
    using Levels = std::array<std::optional<AtlasRegion>, kLevels>;
    Atlas& atlas_;
    FontSet& fonts_;
    const AtlasRegion* exact(const SpriteDef& sprite, float screen_w, float screen_h, bool ahead);
    // The level for a size on screen, and that level's picture, made now if it is not yet.
    int level_for(const SpriteDef& sprite, float screen_w, float screen_h) const;
    const AtlasRegion* level(const SpriteDef& sprite, int level);

    std::map<const SpriteDef*, Levels> made_;
    bool exact_small_;
    // Pictures at exact sizes: by sprite, then by whole pixels wide and high.
    std::map<const SpriteDef*, std::map<std::pair<int, int>, AtlasRegion>> exact_;
    // Exact sizes asked for and not made yet.
    SteadyAsks<std::map<std::tuple<const SpriteDef*, int, int>, std::uint64_t>> asked_;
    bool wait_for_steady_ = false;
    std::set<const SpriteDef*> animated_;  // prepared as animating
};

}  // namespace brimwell
