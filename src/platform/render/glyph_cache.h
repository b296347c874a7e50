// Letters of the game's font packed into the atlas, one picture per letter and size, so that
// text that changes every frame (the clock) costs a lookup per letter, never a new texture.
// Sizes are rounded up to a small set and the letters scaled to the size asked for, which
// keeps the cache bounded when text grows in an animation. Internal to the render module.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/render/atlas.h"
#include "platform/render/fonts.h"

namespace brimwell {

// One letter of a laid-out line, in pixels of the cached size: its box from the pen's
// baseline origin (y down), and where it sits in the atlas.
struct PlacedGlyph {
    float x = 0, y = 0, w = 0, h = 0;
    AtlasRegion region;
};

struct TextLayout {
    float scale = 1;   // from cached pixels to the pixels asked for
    float width = 0;   // advance width of the line, in cached pixels
    float ascent = 0;  // cached pixels above the baseline
    float cap = 0;     // height of capitals and digits, cached pixels
    std::vector<PlacedGlyph> glyphs;
};

class GlyphCache {
  public:
    GlyphCache(Atlas& atlas, FontSet& fonts) : atlas_(atlas), fonts_(fonts) {}

    // Lays out one line of UTF-8 text at an em height of `pixels`. Letters the font lacks
    // come from the fallback face; letters neither has are skipped. Fills `out` (reused between
    // calls to save allocations).
    void layout(std::string_view text, float pixels, bool bold, TextLayout& out);
    // The width and height of the line at an em height of `pixels`.
    Vec2 measure(std::string_view text, float pixels, bool bold);

  private:
    struct Glyph {
        std::optional<AtlasRegion> region;
        float offset_x = 0;  // the picture's left edge from the pen
        float advance = 0;
        float ascent = 0;       // the drawing font's ascent: the picture's top above the baseline
        bool fallback = false;  // drawn by the fallback face
        int w = 0, h = 0;
    };
    struct Face {
        TTF_Font* font = nullptr;
        TTF_Font* fallback = nullptr;  // for letters `font` lacks; may be nullptr
        float ascent = 0, cap = 0;
        std::map<std::uint32_t, Glyph> glyphs;
    };
    static int bucket(float pixels);
    Face* face(bool bold, int size);
    const Glyph& glyph(Face& face, std::uint32_t codepoint);

    Atlas& atlas_;
    FontSet& fonts_;
    std::map<std::pair<bool, int>, Face> faces_;
};

// Decodes one UTF-8 code point at `i`, moving `i` past it; U+FFFD for a broken sequence.
std::uint32_t next_codepoint(std::string_view s, std::size_t& i);

}  // namespace brimwell
