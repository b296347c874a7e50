#include "platform/render/sprite_textures.h"

#include <algorithm>
#include <cmath>

#include "platform/render/sprite_raster.h"

namespace brimwell {

void SpriteTextures::begin_frame() {
    asked_.begin_frame();
}

const AtlasRegion* SpriteTextures::exact(const SpriteDef& sprite, float screen_w, float screen_h,
                                         bool ahead) {
    // A renderer copies a picture unscaled when its whole-pixel size (the size truncated, as
    // SDL takes it) is the picture's own.
    const int w = static_cast<int>(screen_w), h = static_cast<int>(screen_h);
    if (w < 1 || h < 1 || sprite.size.x <= 0 || sprite.size.y <= 0) return nullptr;
    auto& sizes = exact_[&sprite];
    if (auto it = sizes.find({w, h}); it != sizes.end()) return &it->second;
    if (sizes.size() >= kExactSizes) return nullptr;
    const float ppu = static_cast<float>(w) / sprite.size.x;
    int rw = 0, rh = 0;
    sprite_pixel_size(sprite, ppu, rw, rh);
    if (rw != w || rh != h) return nullptr;  // its shape does not fit the whole pixels
    // A sprite's first size is made at once (a grain, an icon); once it shows at another
    // size, or is known to animate, a new size waits to hold.
    const bool resizes = !sizes.empty() || animated_.contains(&sprite);
    if (!ahead && wait_for_steady_ && resizes && !asked_.steady({&sprite, w, h})) return nullptr;
    constexpr int border = 2;
    auto made = atlas_.add(rasterize_sprite(sprite, ppu, &fonts_, border), border);
    if (!made) return nullptr;
    return &sizes.emplace(std::pair{w, h}, *made).first->second;
}

int SpriteTextures::level_for(const SpriteDef& sprite, float screen_w, float screen_h) const {
    const float full_w = sprite.size.x * sprite.ppu, full_h = sprite.size.y * sprite.ppu;
    // The smallest level still at least as large as the screen size (within a little).
    int level = 0;
    while (level + 1 < kLevels) {
        const float k = static_cast<float>(1 << (level + 1));
        const float w = full_w / k, h = full_h / k;
        if (w < 4 || h < 4 || w < screen_w * 0.95f || h < screen_h * 0.95f) break;
        ++level;
    }
    return level;
}

const AtlasRegion* SpriteTextures::level(const SpriteDef& sprite, int level) {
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

const AtlasRegion* SpriteTextures::region(const SpriteDef& sprite, float screen_w, float screen_h,
                                          bool ahead) {
    if (exact_small_ && screen_w <= kExactUpTo && screen_h <= kExactUpTo) {
        if (const AtlasRegion* r = exact(sprite, screen_w, screen_h, ahead)) return r;
    }
    return level(sprite, level_for(sprite, screen_w, screen_h));
}

void SpriteTextures::prepare(const SpriteDef& sprite, float screen_w, float screen_h,
                             bool every_level) {
    region(sprite, screen_w, screen_h, true);
    if (!every_level) return;
    animated_.insert(&sprite);
    // Down to the smallest level a size can ask for (the loop of level_for() stops there).
    for (int l = level_for(sprite, screen_w, screen_h); l < kLevels; ++l) {
        if (level_for(sprite, 0, 0) < l) break;
        level(sprite, l);
    }
}

}  // namespace brimwell
