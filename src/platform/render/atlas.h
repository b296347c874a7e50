// Texture pages that sprites and glyphs are packed into, so that a frame of many different
// pictures still draws from one texture and batches into few geometry calls. Internal to the
// render module. Packing is by shelves; a page holds up to 2048 x 2048 pixels.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/render/sprite_raster.h"

namespace brimwell {

// Where a picture sits in the atlas: its page's texture and its texture coordinates (0..1).
struct AtlasRegion {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // the inside, without the raster's border
    int width = 0, height = 0;             // pixels inside the border
    // The picture's own pixels, border included, when the atlas keeps them (nullptr when not).
    const Raster* raster = nullptr;
    int border = 0;
};

class Atlas {
  public:
    // `keep_pixels`: a copy of every picture stays in memory, for drawing from it without the
    // renderer (the off-screen target draws pictures straight into its pixels).
    explicit Atlas(SDL_Renderer* renderer, bool keep_pixels = false);
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Copies a raster into a page (a new one when the others are full); `border` pixels of it
    // lie outside the returned region. nullopt, with a log line, when no texture can be made.
    std::optional<AtlasRegion> add(const Raster& raster, int border);
    // A region of plain white, for drawing solid shapes from the same texture.
    AtlasRegion white() const { return white_; }
    int page_count() const { return static_cast<int>(pages_.size()); }
    // How many pictures were added so far (each a picture drawn for the atlas).
    std::size_t added() const { return added_; }

  private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::vector<Shelf> shelves;
        int next_y = 0;
    };
    bool place(Page& page, int w, int h, int& x, int& y);
    Page* new_page(int min_w, int min_h);

    SDL_Renderer* renderer_;
    bool keep_pixels_;
    bool born_clear_ = false;  // new textures start transparent without a clear of our own
    std::vector<std::unique_ptr<Raster>> kept_;
    int max_size_ = 2048;
    std::size_t added_ = 0;
    std::vector<Page> pages_;
    AtlasRegion white_;
};

}  // namespace brimwell
