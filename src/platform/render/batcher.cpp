/*
 * Draws quads, pictures, lines and rectangles, either as triangles queued for SDL or by blending
 * straight into the target surface's pixels. Queued triangles share one texture and go out in
 * flush. To keep the drawing order, code that blends into pixels first calls settle, which empties
 * the batch and SDL's own queue, then clear_now, which carries out a clear that was put off. show
 * picks the route for each picture: a turned copy, a scaled copy, a direct blend or a plain quad.
 */
#include "platform/render/batcher.h"

#include <algorithm>
#include <cmath>

#include "platform/render/soft_blend.h"
#include "platform/render/soft_raster.h"

namespace brimwell {

SDL_Color to_sdl_color(Color c) {
    const auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void Batcher::use(SDL_Texture* texture) {
    if (texture != texture_ && !indices_.empty()) flush();
    texture_ = texture;
}

namespace {

// Corners run top left, top right, bottom right, bottom left. Equality is exact, and a mirrored or
// empty quad fails the last two tests.
bool upright(const SDL_FPoint (&c)[4]) {
    return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x &&
           c[0].x < c[1].x && c[0].y < c[3].y;
}

}  // namespace

void Batcher::quad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uv)[4],
                   SDL_Color color) {
    SDL_FPoint at[4] = {corners[0], corners[1], corners[2], corners[3]};
    SDL_FPoint tex[4] = {uv[0], uv[1], uv[2], uv[3]};
    // Only upright quads are cut to the clip here, and their texture coordinates move in
    // proportion. With x from 90 to 110 and the clip ending at 100, cx1 is 100 and u1 lies halfway
    // between the original two.
    if (upright(corners)) {
        const float x0 = corners[0].x, x1 = corners[1].x, y0 = corners[0].y, y1 = corners[3].y;
        const float cx0 = std::max(x0, clip_.x), cx1 = std::min(x1, clip_.x + clip_.w);
        const float cy0 = std::max(y0, clip_.y), cy1 = std::min(y1, clip_.y + clip_.h);
        if (cx0 >= cx1 || cy0 >= cy1) return;
        if (cx0 != x0 || cx1 != x1 || cy0 != y0 || cy1 != y1) {
            const auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
            const float u0 = lerp(uv[0].x, uv[1].x, (cx0 - x0) / (x1 - x0));
            const float u1 = lerp(uv[0].x, uv[1].x, (cx1 - x0) / (x1 - x0));
            const float v0 = lerp(uv[0].y, uv[3].y, (cy0 - y0) / (y1 - y0));
            const float v1 = lerp(uv[0].y, uv[3].y, (cy1 - y0) / (y1 - y0));
            at[0] = {cx0, cy0}, at[1] = {cx1, cy0}, at[2] = {cx1, cy1}, at[3] = {cx0, cy1};
            tex[0] = {u0, v0}, tex[1] = {u1, v0}, tex[2] = {u1, v1}, tex[3] = {u0, v1};
        }
    }
    clear_now();
    use(texture);
    // Read after clear_now and use, since either may flush and empty the vertex list.
    const int first = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({at[i], color, tex[i]});
    // Two triangles, each corner order as SDL's software renderer recognises a rectangle.
    triangle(first, first + 1, first + 2);
    triangle(first, first + 2, first + 3);
}

// Returns true when the surface's pixels can be written directly: it exists, has four bytes per
// pixel and needs no lock. The batch is flushed even when the answer is false, so a caller's
// fallback still draws over what was queued.
bool Batcher::settle() {
    flush();
    if (surface_ == nullptr || surface_->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface_)) {
        return false;
    }
    SDL_RenderFlush(renderer_);
    return true;
}

// Only notes the clear when pixels can be written directly, so that show can drop it under an
// opaque backdrop; otherwise SDL fills the rectangle at once. An earlier clear still waiting is
// carried out first.
void Batcher::clear(const SDL_Rect& rect, SDL_Color color) {
    clear_now();
    if (surface_ != nullptr && surface_->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(surface_)) {
        pending_clear_ = true;
        clear_rect_ = rect;
        clear_color_ = color;
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &rect);
}

void Batcher::clear_now() {
    if (!pending_clear_) return;
    pending_clear_ = false;
    // Whatever SDL still holds was drawn before the clear, and goes under it.
    flush();
    SDL_RenderFlush(renderer_);
    const int x0 = std::max(0, clear_rect_.x), y0 = std::max(0, clear_rect_.y);
    const int x1 = std::min(surface_->w, clear_rect_.x + clear_rect_.w);
    const int y1 = std::min(surface_->h, clear_rect_.y + clear_rect_.h);
    const SDL_Color c = clear_color_;
    // Alpha, red, green, blue from the top byte down: opaque red becomes 0xffff0000.
    const std::uint32_t value =
        (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    auto* pixels = static_cast<std::uint32_t*>(surface_->pixels);
    const int pitch = surface_->pitch / 4;
    for (int row = y0; x0 < x1 && row < y1; ++row)
        std::fill(pixels + static_cast<std::ptrdiff_t>(row) * pitch + x0,
                  pixels + static_cast<std::ptrdiff_t>(row) * pitch + x1, value);
}

namespace {

// Turns the clip into whole pixels inside the surface, with x1 and y1 exclusive. The edges are
// rounded, not the size: x 10.4 with width 20.3 gives 10 to 31.
PixelTarget pixels_of(SDL_Surface* s, const SDL_FRect& clip) {
    PixelTarget t;
    t.pixels = static_cast<std::uint32_t*>(s->pixels);
    t.pitch = s->pitch / 4;
    t.x0 = std::max(0, static_cast<int>(std::lround(clip.x)));
    t.y0 = std::max(0, static_cast<int>(std::lround(clip.y)));
    t.x1 = std::min(s->w, static_cast<int>(std::lround(clip.x + clip.w)));
    t.y1 = std::min(s->h, static_cast<int>(std::lround(clip.y + clip.h)));
    return t;
}

}  // namespace

// Draws a picture that is rotated but not scaled, from a copy got from turned_. Returning false
// means nothing was drawn and show must try another route.
bool Batcher::turned(const AtlasRegion& region, const SDL_FPoint (&c)[4], const SDL_FPoint (&uv)[4],
                     SDL_Color color, bool draw) {
    const Raster* raster = region.raster;
    if (raster == nullptr || surface_ == nullptr || region.width > TurnedPictures::kLargest ||
        region.height > TurnedPictures::kLargest || region.width <= 0 || region.height <= 0) {
        return false;
    }
    // The whole picture, on a square-cornered quad of its own size turned about its centre.
    constexpr float kUv = 1e-6f;
    if (std::fabs(uv[0].x - region.u0) > kUv || std::fabs(uv[0].y - region.v0) > kUv ||
        std::fabs(uv[2].x - region.u1) > kUv || std::fabs(uv[2].y - region.v1) > kUv) {
        return false;
    }
    const float ex = c[1].x - c[0].x, ey = c[1].y - c[0].y;
    const float fx = c[3].x - c[0].x, fy = c[3].y - c[0].y;
    // The size test below lets 31.9995 count as 32. Once it has passed, w is about 1 or more, so
    // the later divisions by w cannot meet zero.
    const float w = std::sqrt(ex * ex + ey * ey), h = std::sqrt(fx * fx + fy * fy);
    // Its size on screen, truncated, is its own (as the atlas made it for that size).
    if (static_cast<int>(w + 1e-3f) != region.width || static_cast<int>(h + 1e-3f) != region.height)
        return false;
    constexpr float kSquare = 0.02f;  // pixels off the turned rectangle at its far corner
    // The left edge must be the top edge turned by a quarter and scaled by h / w. A 40 x 20
    // picture turned by 90 degrees has e = (0, 40) and f = (-20, 0), so fx + ey * h / w is 0.
    // Mirrored quads fail.
    if (std::fabs(fx + ey * h / w) > kSquare || std::fabs(fy - ex * h / w) > kSquare ||
        std::fabs(c[2].x - c[1].x - fx) > kSquare || std::fabs(c[2].y - c[1].y - fy) > kSquare) {
        return false;
    }
    // Skips the border: with border 2 and a raster 36 wide, the first inner pixel is at 2 * 36 + 2
    // = 74. The row stride stays the full raster width.
    const PixelSource source{raster->pixels.data() + region.border * raster->width + region.border,
                             raster->width, region.width, region.height};
    const TurnedPicture* made = turned_.get(source, TurnedPictures::turn_of(std::atan2(ey, ex)),
                                            {color.r, color.g, color.b, color.a});
    if (made == nullptr) return false;
    if (!draw) return true;
    if (!settle()) return false;
    clear_now();
    blend_turned(pixels_of(surface_, clip_), (c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f,
                 *made);
    return true;
}

void Batcher::picture(const AtlasRegion& region, const SDL_FPoint (&c)[4],
                      const SDL_FPoint (&uv)[4], SDL_Color color) {
    show(region, c, uv, color, true);
}

// Runs the same choices as picture but leaves the batch, the surface and a pending clear alone, so
// that copies can be made ahead of drawing.
void Batcher::prepare(const AtlasRegion& region, const SDL_FPoint (&c)[4],
                      const SDL_FPoint (&uv)[4], SDL_Color color) {
    show(region, c, uv, color, false);
}

void Batcher::show(const AtlasRegion& region, const SDL_FPoint (&c)[4], const SDL_FPoint (&uv)[4],
                   SDL_Color color, bool draw) {
    if (color.a == 0) return;
    if (turned(region, c, uv, color, draw)) return;
    constexpr float kUpright = 0.01f;
    const bool upright =
        std::fabs(c[0].y - c[1].y) < kUpright && std::fabs(c[2].y - c[3].y) < kUpright &&
        std::fabs(c[0].x - c[3].x) < kUpright && std::fabs(c[1].x - c[2].x) < kUpright &&
        c[0].x < c[1].x && c[0].y < c[3].y;
    const Raster* raster = region.raster;
    if (!upright || raster == nullptr || surface_ == nullptr || region.u1 <= region.u0 ||
        region.v1 <= region.v0) {
        if (draw) quad(region.texture, c, uv, color);
        return;
    }
    // The quad's texture coordinates in the picture's own pixels.
    const float kx = static_cast<float>(region.width) / (region.u1 - region.u0);
    // The scale undoes the division by the page size: 32 pixels over 32/2048 is 2048 per unit, so
    // a coordinate 8/2048 past the region's start becomes pixel 8.
    const float ky = static_cast<float>(region.height) / (region.v1 - region.v0);
    const float sx = (uv[0].x - region.u0) * kx, sy = (uv[0].y - region.v0) * ky;
    const PixelSource source{raster->pixels.data() + region.border * raster->width + region.border,
                             raster->width, region.width, region.height};
    const PixelRect to{c[0].x, c[0].y, c[1].x - c[0].x, c[3].y - c[0].y};
    const PixelRect from{sx, sy, (uv[1].x - uv[0].x) * kx, (uv[3].y - uv[0].y) * ky};
    const Rgba8 tint{color.r, color.g, color.b, color.a};
    // SDL copies a picture at its own size quickly, and in one call with its neighbours.
    if (unscaled(from, to) || (draw && !settle())) {
        if (draw) quad(region.texture, c, uv, color);
        return;
    }
    const PixelTarget target = pixels_of(surface_, clip_);
    // The area on screen decides: large pictures go through scaled_, while smaller ones, and those
    // it returns null for, are blended from the source on each call.
    if (to.w * to.h >= ScaledPictures::kKeepFrom) {
        PixelSpan span;
        if (const PreparedPicture* made = scaled_.prepared(source, from, to, tint, span, !draw)) {
            if (!draw) return;
            // An opaque picture over the whole viewport (a backdrop) hides its clear.
            if (made->opaque && span.x0 <= target.x0 && span.y0 <= target.y0 &&
                span.x1 >= target.x1 && span.y1 >= target.y1) {
                pending_clear_ = false;
            }
            clear_now();
            const int x0 = std::max(span.x0, target.x0), x1 = std::min(span.x1, target.x1);
            const int y0 = std::max(span.y0, target.y0), y1 = std::min(span.y1, target.y1);
            for (int row = y0; x0 < x1 && row < y1; ++row) {
                // The span may start outside the target: with span.x0 at -10 and target.x0 at 0,
                // reading starts 10 pixels into the row.
                soft::blend_premultiplied_row(
                    target.pixels + static_cast<std::ptrdiff_t>(row) * target.pitch + x0,
                    made->pixels.data() +
                        static_cast<std::ptrdiff_t>(row - span.y0) * span.width() + (x0 - span.x0),
                    x1 - x0);
            }
            return;
        }
    }
    if (!draw) return;
    clear_now();
    blend_picture(target, to, source, from, tint);
}

// Has no SDL fallback: without directly writable pixels the batch is flushed and no line is drawn.
void Batcher::line(const LineMesh& mesh, float edge, SDL_Color color) {
    if (!settle()) return;
    clear_now();
    blend_line_triangles(pixels_of(surface_, clip_), mesh.positions, mesh.across, mesh.indices,
                         edge, {color.r, color.g, color.b, color.a});
}

// Works out coverage without drawing, so nothing is flushed or cleared. The surface and clip of
// this call bound the result, and out is emptied even without a surface.
void Batcher::cover_line(const LineMesh& mesh, float edge, std::uint8_t alpha,
                         LineCoverage& out) const {
    out.clear();
    if (surface_ == nullptr) return;
    cover_line_triangles(pixels_of(surface_, clip_), mesh.positions, mesh.across, mesh.indices,
                         edge, alpha, out);
}

void Batcher::line_coverage(const LineCoverage& coverage, SDL_Color color) {
    if (!settle()) return;
    clear_now();
    blend_coverage(pixels_of(surface_, clip_), coverage, {color.r, color.g, color.b, color.a});
}

void Batcher::fill(const SDL_FRect& rect, SDL_Color color) {
    if (settle()) {
        clear_now();
        blend_rect(pixels_of(surface_, clip_), rect.x, rect.y, rect.w, rect.h,
                   {color.r, color.g, color.b, color.a});
        return;
    }
    clear_now();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &rect);
}

// Indices the caller adds must be offset by first, as the batch may already hold vertices: after
// two queued quads of this texture, first is 8.
void Batcher::begin_mesh(SDL_Texture* texture, int& first) {
    clear_now();
    use(texture);
    first = static_cast<int>(vertices_.size());
}

// Vertices without indices are dropped undrawn, and calls_ counts only batches handed to SDL.
// texture_ is kept, so more triangles can follow.
void Batcher::flush() {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++calls_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace brimwell
