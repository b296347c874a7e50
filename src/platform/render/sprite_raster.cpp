/*
 * Turns a sprite's layers into one grid of straight-alpha pixels. rasterize_sprite() sizes a float
 * canvas, sets up the Frame that maps between pixels and sprite units, and composites the layers
 * in list order, so later ones cover earlier ones. Shapes take their coverage from a signed
 * distance at each pixel, text from the alpha of SDL_ttf surfaces. Both end in Canvas32::over(),
 * which checks no bounds, so the drawing functions clip to the canvas first. finish() comes last:
 * it divides the alpha back out, bleeds colours outwards and packs bytes.
 */
#include "platform/render/sprite_raster.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/fonts.h"

namespace brimwell {
namespace {

// A pixel being composited: premultiplied colour.
struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

class Canvas32 {
  public:
    Canvas32(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h) {}
    int width() const { return w_; }
    int height() const { return h_; }
    // Paints colour `c` over pixel (x, y) with coverage `cov`.
    void over(int x, int y, Color c, float cov) {
        const float a = c.a * cov;
        if (a <= 0) return;
        // Row by row from the top; x and y must already lie inside the canvas.
        Premul& p = px_[static_cast<std::size_t>(y) * w_ + x];
        const float k = 1 - a;
        // Source-over on premultiplied values. Opaque red at coverage 0.5 over opaque blue has a =
        // k = 0.5, which leaves r 0.5, b 0.5 and alpha 1.
        p.r = c.r * a + p.r * k;
        p.g = c.g * a + p.g * k;
        p.b = c.b * a + p.b * k;
        p.a = a + p.a * k;
    }
    Raster finish() const;

  private:
    int w_, h_;
    std::vector<Premul> px_;
};

std::uint8_t to_byte(float v) {
    // The clamp comes before the cast, because a value rounding to 256 would wrap to 0.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Raster Canvas32::finish() const {
    Raster out;
    out.width = w_;
    out.height = h_;
    out.pixels.resize(px_.size());
    std::vector<float> rgb(px_.size() * 3);
    std::vector<char> known(px_.size());
    for (std::size_t i = 0; i < px_.size(); ++i) {
        const Premul& p = px_[i];
        // An alpha of at most half a byte step counts as empty: dividing by it would magnify
        // rounding errors, and the pixel takes a neighbour's colour below instead.
        if (p.a > 0.5f / 255.0f) {
            rgb[i * 3] = p.r / p.a, rgb[i * 3 + 1] = p.g / p.a, rgb[i * 3 + 2] = p.b / p.a;
            known[i] = 1;
        }
    }
    // Bleeds edge colours into the empty pixels around them (a few rings), so that a filtered
    // edge fades to the shape's own colour, not to black.
    for (int pass = 0; pass < 3; ++pass) {
        // Pixels filled in this pass are marked in `next` only, so they do not feed others until
        // the next pass. Without the copy, colour would run right and down across the whole raster
        // in a single pass.
        std::vector<char> next = known;
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w_ + x;
                if (known[i]) continue;
                float sum[3] = {0, 0, 0};
                int n = 0;
                // Only side neighbours count, so a pixel touching the shape just by a corner is
                // reached in the second pass.
                for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
                    const std::size_t j = static_cast<std::size_t>(ny) * w_ + nx;
                    if (!known[j]) continue;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += rgb[j * 3 + c];
                    ++n;
                }
                if (n == 0) continue;
                for (int c = 0; c < 3; ++c)
                    rgb[i * 3 + c] = sum[c] / static_cast<float>(n);
                next[i] = 1;
            }
        }
        known.swap(next);
    }
    // Alpha comes from the canvas and not from the bleed, so the bled pixels stay invisible and
    // only carry a colour for filtering.
    for (std::size_t i = 0; i < px_.size(); ++i) {
        out.pixels[i] = (std::uint32_t(to_byte(px_[i].a)) << 24) |
                        (std::uint32_t(to_byte(rgb[i * 3])) << 16) |
                        (std::uint32_t(to_byte(rgb[i * 3 + 1])) << 8) | to_byte(rgb[i * 3 + 2]);
    }
    return out;
}

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Signed distance from p to the edge of the layer's shape in its own frame: negative inside.
float distance(const ShapeLayer& l, const std::vector<Vec2>& poly, Vec2 p) {
    switch (l.kind) {
        case ShapeKind::Circle:
            return p.length() - l.radius;
        case ShapeKind::Rect: {
            // The corner radius is held to half the shorter side: a 4 x 2 rectangle with radius 3
            // uses 1, and its short ends become half circles.
            const float r = std::min(l.radius, std::min(l.size.x, l.size.y) * 0.5f);
            const float qx = std::fabs(p.x) - (l.size.x * 0.5f - r);
            const float qy = std::fabs(p.y) - (l.size.y * 0.5f - r);
            // Beyond a corner both terms count, beside a straight edge just one, and inside
            // neither, where the larger of qx and qy gives the depth. For a 4 x 2 rectangle with r
            // 0.5, the point (3, 0) has qx 1.5 and qy -0.5, so the result is 1.5 + 0 - 0.5 = 1.
            const float outside = Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.length();
            return outside + std::min(std::max(qx, qy), 0.0f) - r;
        }
        default: {
            // Polygons and stars come here and need at least one point. `d` holds the squared
            // distance, so one square root at the end is enough.
            float d = dot(p - poly[0], p - poly[0]);
            float s = 1;
            // `j` trails `i` by one and starts at the last point, so the closing edge is measured
            // too.
            for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i, ++i) {
                const Vec2 e = poly[j] - poly[i];
                const Vec2 w = p - poly[i];
                // Position along the edge of the point nearest to p; the clamp keeps it between
                // the two ends.
                const float t = std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
                const Vec2 b = w - e * t;
                d = std::min(d, dot(b, b));
                // Flips the sign for each edge that crosses the horizontal line through p on one
                // side of it; an odd number of flips means inside, whichever way the points wind.
                // Pairing >= with < counts a corner shared by two edges once.
                const bool c1 = p.y >= poly[i].y, c2 = p.y<poly[j].y, c3 = e.x * w.y> e.y * w.x;
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
        }
    }
}

std::vector<Vec2> polygon_of(const ShapeLayer& l) {
    if (l.kind == ShapeKind::Polygon) return l.points;
    std::vector<Vec2> out;
    if (l.kind != ShapeKind::Star) return out;
    // Tips and notches alternate, starting with a tip straight up. Five star points give ten
    // corners 36 degrees apart, even ones at `radius` and odd ones at `inner`.
    const int n = l.star_points * 2;
    for (int i = 0; i < n; ++i) {
        const float angle =
            std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) * 2 / static_cast<float>(n));
        const float r = i % 2 == 0 ? l.radius : l.inner;
        out.push_back({std::cos(angle) * r, std::sin(angle) * r});
    }
    return out;
}

// The shape's extent in its own frame: lowest and highest y, and the radius of a circle
// around its centre that holds it.
void extent(const ShapeLayer& l, const std::vector<Vec2>& poly, float& ymin, float& ymax,
            float& reach) {
    if (l.kind == ShapeKind::Rect) {
        ymin = -l.size.y * 0.5f, ymax = l.size.y * 0.5f;
        // Measured to the square corner even when corners are rounded, which at worst makes the
        // drawn box a little larger.
        reach = Vec2{l.size.x * 0.5f, l.size.y * 0.5f}.length();
    } else if (l.kind == ShapeKind::Circle) {
        ymin = -l.radius, ymax = l.radius, reach = l.radius;
    } else {
        // Starts from a real point and not from 0, so a polygon lying wholly above or below its
        // centre still gets its true range.
        ymin = ymax = poly[0].y;
        reach = 0;
        for (Vec2 p : poly) {
            ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
            reach = std::max(reach, p.length());
        }
    }
}

Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Blends from bottom to top colour by height, y pointing up: with a range of -2 to 2, y = 1 gives
// t = 0.75. The early return also keeps a shape without height from dividing by zero, and the
// clamp serves soft edges that reach past the range.
Color fill_at(const Fill& f, float y, float ymin, float ymax) {
    if (f.top == f.bottom || ymax <= ymin) return f.top;
    return lerp(f.bottom, f.top, std::clamp((y - ymin) / (ymax - ymin), 0.0f, 1.0f));
}

struct Frame {
    float ppu;
    int border;
    Vec2 size;
    // The sprite point (units, origin at the centre, y up) at the centre of pixel (x, y).
    Vec2 point(int x, int y) const {
        // The half moves from a pixel's corner to its centre. With ppu 10, border 2 and a width of
        // 4, pixel 2 is the first inside the border and gives 0.5 / 10 - 2 = -1.95.
        return {(static_cast<float>(x) + 0.5f - static_cast<float>(border)) / ppu - size.x * 0.5f,
                size.y * 0.5f - (static_cast<float>(y) + 0.5f - static_cast<float>(border)) / ppu};
    }
    // The way back from units to pixels, but to a continuous position without the half pixel: in
    // the example above x = -2 gives 2, the left edge of pixel 2.
    float px(float x_units) const {
        return (x_units + size.x * 0.5f) * ppu + static_cast<float>(border);
    }
    float py(float y_units) const {
        return (size.y * 0.5f - y_units) * ppu + static_cast<float>(border);
    }
};

void draw_shape(Canvas32& canvas, const ShapeLayer& l, const Frame& f) {
    const std::vector<Vec2> poly = polygon_of(l);
    float ymin, ymax, reach;
    extent(l, poly, ymin, ymax, reach);
    // Width in pixels of the ramp from full to no coverage: one pixel for a crisp edge, more for a
    // soft one.
    const float blur_px = 1.0f + l.soft * f.ppu;
    // `reach` is a circle's radius, so the box holds the shape at any rotation; the rest leaves
    // room for the half of the ramp that lies outside the edge.
    const float grow = reach + l.soft + 2.0f / f.ppu;
    const int x0 = std::max(0, static_cast<int>(std::floor(f.px(l.at.x - grow))));
    const int x1 = std::min(canvas.width(), static_cast<int>(std::ceil(f.px(l.at.x + grow))));
    // Rows run down while y runs up, so the top row comes from at.y + grow.
    const int y0 = std::max(0, static_cast<int>(std::floor(f.py(l.at.y + grow))));
    const int y1 = std::min(canvas.height(), static_cast<int>(std::ceil(f.py(l.at.y - grow))));
    // Negated because each pixel is turned back into the layer's frame, where distance() works;
    // the shape itself appears turned counterclockwise for a positive rotation.
    const float rad = -l.rotation * std::numbers::pi_v<float> / 180.0f;
    const float cr = std::cos(rad), sr = std::sin(rad);
    const bool outlined = l.outline_width > 0 && l.outline.a > 0;
    const float ow_px = l.outline_width * f.ppu;
    const auto coverage = [blur_px](float d_px) {
        // The edge itself gets one half. With a ramp of 1 pixel, d = -0.5 gives 1, d = 0.25 gives
        // 0.25 and d = 0.5 gives 0.
        return std::clamp(0.5f - d_px / blur_px, 0.0f, 1.0f);
    };
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vec2 q = f.point(x, y) - l.at;
            const Vec2 p{q.x * cr - q.y * sr, q.x * sr + q.y * cr};
            const float d = distance(l, poly, p) * f.ppu;
            const float outer = coverage(d);
            if (outer <= 0) continue;
            if (!outlined) {
                if (l.fill.visible) canvas.over(x, y, fill_at(l.fill, p.y, ymin, ymax), outer);
                continue;
            }
            // The outline lies inside the shape's edge: the fill's own edge is `ow_px` further in.
            const float inner = coverage(d + ow_px);
            if (l.fill.visible) {
                // The outline goes under the whole shape and the fill on top, so no background
                // shows through where the two meet.
                canvas.over(x, y, l.outline, outer);
                canvas.over(x, y, fill_at(l.fill, p.y, ymin, ymax), inner);
            } else {
                canvas.over(x, y, l.outline, std::max(0.0f, outer - inner));
            }
        }
    }
}

// Composites a rendered text surface (white with alpha) in colour `c`, its top left at (x, y).
void blit_text(Canvas32& canvas, SDL_Surface* s, int x, int y, const Fill& fill, int ink_top,
               int ink_bottom) {
    // Gives a known layout with alpha in the top byte. Only this copy is freed here; `s` stays
    // with the caller.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) return;
    SDL_LockSurface(argb);
    for (int row = 0; row < argb->h; ++row) {
        const int cy = y + row;
        if (cy < 0 || cy >= canvas.height()) continue;
        const auto* line = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + row * argb->pitch);
        // Gradients run over the letters' ink, top to bottom.
        const float t = ink_bottom > ink_top
                            ? std::clamp(static_cast<float>(ink_bottom - row) /
                                             static_cast<float>(ink_bottom - ink_top),
                                         0.0f, 1.0f)
                            : 1.0f;
        // With ink from row 4 to 12, row 10 has t = 2 / 8, a quarter of the way from the bottom
        // colour to the top one.
        const Color c = fill.top == fill.bottom ? fill.top : lerp(fill.bottom, fill.top, t);
        for (int col = 0; col < argb->w; ++col) {
            const int cx = x + col;
            if (cx < 0 || cx >= canvas.width()) continue;
            const float a = static_cast<float>(line[col] >> 24) / 255.0f;
            if (a > 0) canvas.over(cx, cy, c, a);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

void draw_text(Canvas32& canvas, const ShapeLayer& l, const Frame& f, FontSet& fonts) {
    if (l.text.empty() || !l.fill.visible) return;
    const int px = std::max(1, static_cast<int>(std::lround(l.text_height * f.ppu)));
    TTF_Font* font = fonts.get(l.bold, px);
    if (font == nullptr) return;
    // The font keeps its outline setting between calls, so it is cleared before the face is
    // rendered and measured, and again after the rim.
    TTF_SetFontOutline(font, 0);
    SDL_Surface* face = TTF_RenderUTF8_Blended(font, l.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (face == nullptr) return;
    // Centres the letters' ink, not the font's line box, so digits sit in the middle.
    int ink_top = face->h, ink_bottom = 0;
    const int ascent = TTF_FontAscent(font);
    // Goes byte by byte, so characters outside ASCII are not measured; if nothing is, the whole
    // surface height stands in for the ink.
    for (unsigned char ch : l.text) {
        int minx, maxx, miny, maxy, advance;
        if (ch < 128 && TTF_GlyphMetrics32(font, ch, &minx, &maxx, &miny, &maxy, &advance) == 0 &&
            maxy > miny) {
            // Glyph metrics count up from the baseline, surface rows down from the top. With
            // ascent 20, maxy 14 and miny -4 the ink spans rows 6 to 24.
            ink_top = std::min(ink_top, ascent - maxy);
            ink_bottom = std::max(ink_bottom, ascent - miny);
        }
    }
    if (ink_bottom <= ink_top) ink_top = 0, ink_bottom = face->h;
    const float cx = f.px(l.at.x), cy = f.py(l.at.y);
    const int left = static_cast<int>(std::lround(cx - static_cast<float>(face->w) * 0.5f));
    const int top =
        static_cast<int>(std::lround(cy - static_cast<float>(ink_top + ink_bottom) * 0.5f));
    if (l.outline_width > 0 && l.outline.a > 0) {
        const int o = std::max(1, static_cast<int>(std::lround(l.outline_width * f.ppu)));
        TTF_SetFontOutline(font, o);
        if (SDL_Surface* rim =
                TTF_RenderUTF8_Blended(font, l.text.c_str(), SDL_Color{255, 255, 255, 255})) {
            Fill solid{true, l.outline, l.outline};
            // The rim's surface is larger by `o` on each side, hence the shift. It is drawn before
            // the face, which then covers its middle.
            blit_text(canvas, rim, left - o, top - o, solid, 0, 0);
            SDL_FreeSurface(rim);
        }
        TTF_SetFontOutline(font, 0);
    }
    blit_text(canvas, face, left, top, l.fill, ink_top, ink_bottom);
    SDL_FreeSurface(face);
}

}  // namespace

void sprite_pixel_size(const SpriteDef& sprite, float ppu, int& width, int& height) {
    // The 0.01 absorbs float error: 64.004 stays 64, while 64.02 becomes 65.
    // SpriteTextures::exact() relies on this, since it derives ppu from a whole width and gives up
    // if another width comes back.
    width = std::max(1, static_cast<int>(std::ceil(sprite.size.x * ppu - 0.01f)));
    height = std::max(1, static_cast<int>(std::ceil(sprite.size.y * ppu - 0.01f)));
}

Raster rasterize_sprite(const SpriteDef& sprite, float ppu, FontSet* fonts, int border) {
    int w, h;
    sprite_pixel_size(sprite, ppu, w, h);
    Canvas32 canvas(w + 2 * border, h + 2 * border);
    // The pixel grid is stretched to the whole pixels the size rounds up to.
    const Frame frame{ppu, border, {static_cast<float>(w) / ppu, static_cast<float>(h) / ppu}};
    for (const ShapeLayer& layer : sprite.layers) {
        if (layer.kind == ShapeKind::Text) {
            if (fonts != nullptr) draw_text(canvas, layer, frame, *fonts);
        } else {
            draw_shape(canvas, layer, frame);
        }
    }
    return canvas.finish();
}

}  // namespace brimwell
