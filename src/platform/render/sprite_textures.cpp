#include "platform/render/sprite_textures.h"

#include <algorithm>
#include <cmath>

#include "platform/render/sprite_raster.h"

namespace brimwell {

const AtlasRegion* SpriteTextures::region(const SpriteDef& sprite, float screen_w, float screen_h) {
    const float full_w = sprite.size.x * sprite.ppu, full_h = sprite.size.y * sprite.ppu;
    // The smallest level still at least as large as the screen size (within a little).
    int level = 0;
    while (level + 1 < kLevels) {
        const float k = static_cast<float>(1 << (level + 1));
        const float w = full_w / k, h = full_h / k;
        if (w < 4 || h < 4 || w < screen_w * 0.95f || h < screen_h * 0.95f) break;
        ++level;
    }
    Levels& levels = made_[&sprite];
    if (!levels[level]) {
        constexpr int border = 2;
        const Raster r =
            rasterize_sprite(sprite, sprite.ppu / static_cast<float>(1 << level), &fonts_, border);
        levels[level] = atlas_.add(r, border);
        if (!levels[level]) return nullptr;
    }
    return &*levels[level];
}

}  // namespace brimwell
