/*
 * Packs pictures into large SDL textures and hands back where each one landed. add tries the
 * existing pages in order through place, which looks for a fitting shelf and otherwise opens a new
 * one, and calls new_page only when all of them refuse. Nothing is taken out again, so regions
 * stay valid until the destructor destroys the textures.
 */
#include "platform/render/atlas.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/log/log.h"

namespace brimwell {

namespace {
constexpr int kPageSize = 2048;
constexpr int kGap = 1;  // empty pixels between pictures
}  // namespace

Atlas::Atlas(SDL_Renderer* renderer, bool keep_pixels)
    : renderer_(renderer), keep_pixels_(keep_pixels) {
    SDL_RendererInfo info;
    const bool have_info = SDL_GetRendererInfo(renderer_, &info) == 0;
    if (have_info && info.max_texture_width > 0)
        max_size_ = std::min(kPageSize, std::min(info.max_texture_width, info.max_texture_height));
    else
        max_size_ = kPageSize;
    // The software renderer's textures are surfaces, which SDL makes zeroed (transparent).
    born_clear_ = have_info && info.name != nullptr && std::string_view(info.name) == "software";
    // An 8 x 8 block with a border of 2 leaves a 4 x 4 region whose neighbours are white too, so
    // linear filtering cannot pull in other pixels. This has to follow max_size_ and born_clear_,
    // which new_page reads.
    Raster white;
    white.width = white.height = 8;
    white.pixels.assign(64, 0xffffffffu);
    if (auto r = add(white, 2)) white_ = *r;
}

Atlas::~Atlas() {
    for (Page& p : pages_)
        SDL_DestroyTexture(p.texture);
}

bool Atlas::place(Page& page, int w, int h, int& x, int& y) {
    for (Shelf& s : page.shelves) {
        // A shelf may be taller than the picture, but only by half the picture's height plus 4,
        // which limits waste: a picture 20 high takes shelves from 20 to 34.
        if (h <= s.height && s.height <= h + h / 2 + 4 && s.x + w <= page.width) {
            x = s.x, y = s.y;
            s.x += w + kGap;
            return true;
        }
    }
    if (page.next_y + h > page.height || w > page.width) return false;
    page.shelves.push_back({page.next_y, h, w + kGap});
    x = 0, y = page.next_y;
    page.next_y += h + kGap;
    return true;
}

Atlas::Page* Atlas::new_page(int min_w, int min_h) {
    Page page;
    // A picture larger than the usual page gets a page grown to its size, which SDL may refuse.
    page.width = std::max(std::min(max_size_, kPageSize), min_w);
    page.height = std::max(std::min(max_size_, kPageSize), min_h);
    page.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     page.width, page.height);
    if (page.texture == nullptr) {
        log::write("render: cannot make a texture page of " + std::to_string(page.width) + "x" +
                   std::to_string(page.height) + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(page.texture, SDL_ScaleModeLinear);
    // New pages start transparent, so that unused space never shows.
    if (!born_clear_) {
        std::vector<std::uint32_t> clear(static_cast<std::size_t>(page.width) * page.height, 0);
        SDL_UpdateTexture(page.texture, nullptr, clear.data(), page.width * 4);
    }
    pages_.push_back(std::move(page));
    return &pages_.back();
}

std::optional<AtlasRegion> Atlas::add(const Raster& raster, int border) {
    ++added_;
    const int w = raster.width, h = raster.height;
    int x = 0, y = 0;
    Page* page = nullptr;
    for (Page& p : pages_) {
        if (place(p, w, h, x, y)) {
            page = &p;
            break;
        }
    }
    if (page == nullptr) {
        page = new_page(w, h);
        if (page == nullptr || !place(*page, w, h, x, y)) return std::nullopt;
    }
    const SDL_Rect rect{x, y, w, h};
    SDL_UpdateTexture(page->texture, &rect, raster.pixels.data(), w * 4);
    AtlasRegion r;
    r.texture = page->texture;
    r.width = w - 2 * border;
    r.height = h - 2 * border;
    const float pw = static_cast<float>(page->width), ph = static_cast<float>(page->height);
    // A raster 36 wide with border 2, placed at x 0 on a 2048 page, gives width 32, u0 2/2048 and
    // u1 34/2048.
    r.u0 = static_cast<float>(x + border) / pw;
    r.v0 = static_cast<float>(y + border) / ph;
    r.u1 = static_cast<float>(x + w - border) / pw;
    r.v1 = static_cast<float>(y + h - border) / ph;
    if (keep_pixels_) {
        // Held by unique_ptr, so the address given out stays good as kept_ grows.
        kept_.push_back(std::make_unique<Raster>(raster));
        r.raster = kept_.back().get();
        r.border = border;
    }
    return r;
}

}  // namespace brimwell
