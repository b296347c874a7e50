/*
 * Turns a line of UTF-8 text into boxes that point at letter pictures in the atlas. layout()
 * rounds the height asked for to a cached size, fetches the face for it, then decodes the text one
 * code point at a time and places each letter along a moving pen, leaving every length in cached
 * pixels beside the scale that converts them. Faces and letters are made on first use and kept in
 * maps, failures included, so a font or letter that could not be made is not tried again.
 */
#include "platform/render/glyph_cache.h"

#include <algorithm>
#include <cmath>

namespace brimwell {

std::uint32_t next_codepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i++);
    if (c < 0x80) return c;
    // The lead byte tells how many bytes follow. A stray continuation byte (0x80 to 0xbf) gives -1
    // and counts as broken; `i` is already past it, so a loop over the text still moves on.
    int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : -1;
    if (extra < 0 || i + extra > s.size()) return 0xfffd;
    // The mask keeps the lead byte's payload: for e2 82 ac, extra is 2, the mask 0x0f and cp
    // starts at 2, then becomes 0x82 and 0x20ac.
    std::uint32_t cp = c & (0x3f >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call decodes it as a fresh start.
        if ((byte(i) & 0xc0) != 0x80) return 0xfffd;
        cp = (cp << 6) | (byte(i++) & 0x3f);
    }
    return cp;
}

int GlyphCache::bucket(float pixels) {
    static constexpr int kSizes[] = {6,  8,  10, 12, 14, 16, 18, 20, 22,  24,  28,  32,  36,
                                     40, 44, 48, 56, 64, 72, 80, 96, 112, 128, 160, 192, 256};
    // The 3% slack lets a height just above a size use it: 24.5 asks for 23.8 and gets 24, while
    // 26 asks for 25.2 and gets 28. Heights past the table use 256 and are magnified.
    for (int s : kSizes) {
        if (static_cast<float>(s) >= pixels * 0.97f) return s;
    }
    return 256;
}

GlyphCache::Face* GlyphCache::face(bool bold, int size) {
    const auto key = std::make_pair(bold, size);
    auto it = faces_.find(key);
    // An entry without a font records an earlier failure.
    if (it != faces_.end()) return it->second.font ? &it->second : nullptr;
    Face f;
    f.font = fonts_.get(bold, size);
    if (f.font != nullptr) f.fallback = fonts_.fallback(bold, size);
    if (f.font != nullptr) {
        f.ascent = static_cast<float>(TTF_FontAscent(f.font));
        int minx, maxx, miny, maxy, advance;
        f.cap = TTF_GlyphMetrics32(f.font, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0
                    ? static_cast<float>(maxy)
                    : f.ascent * 0.75f;
    }
    Face& stored = faces_[key] = std::move(f);
    return stored.font ? &stored : nullptr;
}

const GlyphCache::Glyph& GlyphCache::glyph(Face& face, std::uint32_t cp) {
    auto it = face.glyphs.find(cp);
    if (it != face.glyphs.end()) return it->second;
    Glyph g;
    TTF_Font* font = face.font;
    // When neither face has the letter, the main font stays chosen and the test below leaves the
    // glyph with no picture and no advance.
    if (!TTF_GlyphIsProvided32(font, cp) && face.fallback != nullptr &&
        TTF_GlyphIsProvided32(face.fallback, cp)) {
        font = face.fallback;
        g.fallback = true;
    }
    g.ascent = font == face.font ? face.ascent : static_cast<float>(TTF_FontAscent(font));
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphIsProvided32(font, cp) &&
        TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        g.advance = static_cast<float>(advance);
        TTF_SetFontOutline(font, 0);
        // A blank such as the space has an advance but no ink, so it moves the pen without taking
        // atlas room.
        if (maxx > minx) {
            SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
            if (s != nullptr) {
                SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(s);
                if (argb != nullptr) {
                    constexpr int border = 1;
                    Raster r;
                    r.width = argb->w + 2 * border;
                    r.height = argb->h + 2 * border;
                    // Clear pixels are white too, so that filtering at a letter's rim blends alpha
                    // without darkening the colour.
                    r.pixels.assign(static_cast<std::size_t>(r.width) * r.height, 0x00ffffffu);
                    SDL_LockSurface(argb);
                    for (int y = 0; y < argb->h; ++y) {
                        const auto* row = reinterpret_cast<const std::uint32_t*>(
                            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
                        for (int x = 0; x < argb->w; ++x)
                            r.pixels[static_cast<std::size_t>(y + border) * r.width + x + border] =
                                (row[x] & 0xff000000u) | 0x00ffffffu;
                    }
                    SDL_UnlockSurface(argb);
                    g.w = argb->w;
                    g.h = argb->h;
                    g.offset_x = static_cast<float>(std::min(0, minx));
                    SDL_FreeSurface(argb);
                    g.region = atlas_.add(r, border);
                }
            }
        }
    }
    return face.glyphs[cp] = g;
}

void GlyphCache::layout(std::string_view text, float pixels, bool bold, TextLayout& out) {
    out.glyphs.clear();
    out.width = 0;
    const int size = bucket(pixels);
    out.scale = pixels / static_cast<float>(size);
    Face* f = face(bold, size);
    if (f == nullptr) return;
    out.ascent = f->ascent;
    out.cap = f->cap;
    float pen = 0;
    std::uint32_t prev = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = next_codepoint(text, i);
        const Glyph& g = glyph(*f, cp);
        // Kerning only between two letters of the main face.
        if (prev != 0 && !g.fallback)
            pen += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f->font, prev, cp));
        if (g.region)
            out.glyphs.push_back({pen + g.offset_x, -g.ascent, float(g.w), float(g.h), *g.region});
        pen += g.advance;
        // Zero marks that the next letter has no kerning partner, as after a fallback letter.
        prev = g.fallback ? 0 : cp;
    }
    out.width = pen;
}

Vec2 GlyphCache::measure(std::string_view text, float pixels, bool bold) {
    TextLayout l;
    layout(text, pixels, bold, l);
    return {l.width * l.scale, pixels};
}

}  // namespace brimwell
