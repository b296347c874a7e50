// The sprite catalogue, data/sprites.json: every picture of the game described as shapes
// (rounded rectangles, circles, polygons, stars, text) with fills and outlines, plus the
// colour palette and the named materials. Reading it only parses and checks; the shapes are
// drawn into textures when a sprite is first drawn (see sprite_raster.h).
//
//   { "palette":   { "sky": "#cfe6f5", "red": "#e2625b", ... },
//     "materials": { "default": "white", "red": "red" },
//     "defaults":  { "ppu": 2.5 },
//     "sprites": {
//       "circle": { "size": [1, 1], "ppu": 48,
//                   "layers": [ { "shape": "circle", "fill": "white" } ] },
//       ... },
//     "numbers": { "from": 1, "to": 100, "name": "{n}", "size": [64, 64],
//                  "layers": [ ..., { "shape": "text", "text": "{n}", ... } ] } }
//
// A "play_colours" section names the colours that decide play (see PlayColour).
//
// A layer is { "shape": "rect" | "circle" | "polygon" | "star" | "text", "at": [x, y],
// "rotation": degrees, "fill": colour | { "top": colour, "bottom": colour } | "none",
// "outline": colour, "outline_width": units, "soft": units } with, per shape, "size" and
// "radius" (rect), "radius" (circle), "points": [[x, y], ...] (polygon), "points": n,
// "radius", "inner" (star), "text", "height", "bold" (text). Units are the sprite's own, origin
// at its centre, y up. A colour is "#rrggbb", "#rrggbbaa" or a palette name.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace brimwell {

// A catalogue that does not parse or names an unknown shape or a bad colour; the message
// names the file, the sprite, the layer and what was expected.
class CatalogueError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class ShapeKind { Rect, Circle, Polygon, Star, Text };

// A fill: nothing, one colour, or a vertical gradient over the layer's height.
struct Fill {
    bool visible = false;
    Color top, bottom;  // equal for a solid fill
};

struct ShapeLayer {
    ShapeKind kind = ShapeKind::Rect;
    Vec2 at;             // centre of the shape
    float rotation = 0;  // degrees, anticlockwise
    Vec2 size;           // rect: width and height (default: the sprite's size)
    float radius = 0;    // rect: corner radius; circle and star: outer radius
    float inner = 0;     // star: inner radius
    int star_points = 5;
    std::vector<Vec2> points;  // polygon corners, in order
    Fill fill;
    Color outline{0, 0, 0, 0};
    float outline_width = 0;  // drawn inside the edge, so the shape keeps its size
    float soft = 0;           // extra blur of the edge, for shadows
    std::string text;
    float text_height = 0;  // letter height of a text layer
    bool bold = false;
};

// A colour that decides play (a cup's, a changer's, a tinted grain's): the value the level data
// and the cups compare, the colour it is drawn in (chosen to stay apart under the common forms
// of colour blindness) and the symbol sprite that marks it.
//
//   "play_colours": { "red": { "play": "#e5564e", "shown": "#df2a1d", "symbol": "symbol_red" } }
struct PlayColour {
    std::string name;
    Color play, shown;
    std::string symbol;
};

struct SpriteDef {
    std::string name;
    Vec2 size;      // in the units it is drawn in (world units or UI units)
    float ppu = 2;  // texture pixels per unit at full resolution
    std::vector<ShapeLayer> layers;
};

class SpriteCatalogue {
  public:
    // Parses catalogue text; `source` names it in messages. Throws CatalogueError.
    static SpriteCatalogue parse(std::string_view json_text, std::string_view source);
    // Reads and parses a file, then every "*.json" of the folder "sprites" beside it, which
    // add sprites, palette colours and materials of their own. Throws CatalogueError (also for
    // a missing main file, and for a sprite that two files both define).
    static SpriteCatalogue load(const std::filesystem::path& file);

    // The sprite of that name, or nullptr.
    const SpriteDef* find(std::string_view name) const;
    // The colour of a shared material, or nullptr when the catalogue lacks it.
    const Color* material(std::string_view name) const;
    const Color* palette(std::string_view name) const;
    std::size_t size() const { return sprites_.size(); }
    std::vector<std::string> names() const;

    const std::vector<PlayColour>& play_colours() const { return play_colours_; }
    // The play colour whose red, green and blue equal those of `c` (alpha aside), or nullptr.
    const PlayColour* play_colour(Color c) const;
    // `c` as it is drawn: a play colour's shown colour (keeping c's alpha), else c itself.
    Color shown(Color c) const;

  private:
    void merge(std::string_view json_text, std::string_view source);
    template <class Reader>
    void add(const Reader& read, const std::string& name, SpriteDef def);

    std::map<std::string, SpriteDef, std::less<>> sprites_;
    std::map<std::string, Color, std::less<>> materials_;
    std::map<std::string, Color, std::less<>> palette_;
    std::vector<PlayColour> play_colours_;
};

// Reads "#rrggbb", "#rrggbbaa" or a name of `palette`; false when it is neither.
bool parse_color(std::string_view text, const std::map<std::string, Color, std::less<>>& palette,
                 Color& out);

}  // namespace brimwell
