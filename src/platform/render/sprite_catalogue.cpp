/*
 * Turns JSON catalogue text into sprite definitions and colour tables, then answers lookups in
 * them by name or colour. Loading merges the main file first and the files beside it after, into
 * one catalogue, and checks the symbols of the play colours once everything is in. Within a file
 * the palette is read before the other sections, because their colours may be palette names and
 * are resolved to values on the spot. A reader object checks the values and reports a problem by
 * throwing with the file and the place. Parsing and loading fill a local catalogue, so one that
 * fails halfway never reaches the caller.
 */
#include "platform/render/sprite_catalogue.h"

#include <cmath>
#include <limits>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace brimwell {
namespace {

using json = nlohmann::json;
using Palette = std::map<std::string, Color, std::less<>>;

// Gives -1 for a character that is no hex digit, so parse_color() must test both digits before
// combining them: 'e' gives 14, 'g' gives -1.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Most corners a star may have, and most sprites one "numbers" series may make: far above what
// a picture needs, low enough that a damaged file cannot make the game draw or keep millions.
constexpr int kMaxStarPoints = 1000;
// Bounds both a series' first number and the distance from it to the last, so the numbers
// themselves stay at or below 20000 and their sum cannot overflow an int.
constexpr int kMaxNumbered = 10000;

// Reads the catalogue's values, naming the place of each problem in the message.
class Reader {
  public:
    // The palette is kept by reference, not copied: it must outlive the reader, and colours added
    // to it later are seen by the reader too.
    Reader(std::string source, const Palette& palette)
        : source_(std::move(source)), palette_(palette) {}

    // Being [[noreturn]], it may end a function that returns a value, as in color(), without a
    // return statement after it.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw CatalogueError(source_ + ": " + where + ": " + what);
    }

    Color color(const json& v, const std::string& where) const {
        Color c;
        // The type is tested first because get<std::string>() on another type throws the JSON
        // library's own exception, which would carry neither the file nor the place.
        if (v.is_string() && parse_color(v.get<std::string>(), palette_, c)) return c;
        fail(where,
             "expected a colour (\"#rrggbb\", \"#rrggbbaa\" or a palette name), got " + v.dump());
    }

    float number(const json& v, const std::string& where) const {
        if (!v.is_number()) fail(where, "expected a number, got " + v.dump());
        const double d = v.get<double>();
        // Written as a negated <= so that a NaN would fail as well. The test has to come before
        // the cast, since converting a double beyond float's range is undefined: 1e39 is a valid
        // double but is refused here.
        if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
            fail(where, v.dump() + " is out of the range of a 32-bit float");
        return static_cast<float>(d);
    }

    // A whole number from `min` to `max`.
    int whole(const json& v, const std::string& where, int min, int max) const {
        std::int64_t value = 0;
        bool fits = false;
        // Unsigned values are tested first because is_number_integer() is true for them too. The
        // comparison is made before narrowing: 18446744073709551615 cast straight to a signed
        // 64-bit value would turn into -1. The cast of `max` needs a `max` of 0 or more, which the
        // callers keep. A number written as 3.0 is stored as floating point and is refused.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            fits = u <= static_cast<std::uint64_t>(max);
            value = fits ? static_cast<std::int64_t>(u) : 0;
        } else if (v.is_number_integer()) {
            value = v.get<std::int64_t>();
            fits = value <= max;
        }
        // A value that is no integer leaves `fits` false and ends here as well, so one message
        // serves wrong types and wrong ranges.
        if (!fits || value < min) {
            fail(where, "expected a whole number from " + std::to_string(min) + " to " +
                            std::to_string(max) + ", got " + v.dump());
        }
        return static_cast<int>(value);
    }

    Vec2 vec2(const json& v, const std::string& where) const {
        // A single number stands for both parts: "size": 2 reads as {2, 2}.
        if (v.is_number()) {
            const float k = number(v, where);
            return {k, k};
        }
        // The length is tested before the elements are touched, since indexing a constant JSON
        // array past its end is undefined.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail(where, "expected [x, y], got " + v.dump());
        return {number(v[0], where), number(v[1], where)};
    }

    Fill fill(const json& v, const std::string& where) const {
        Fill f;
        // Tested before the colour is looked up, so "none" means no fill even if the palette has a
        // colour of that name. The returned fill keeps `visible` false.
        if (v.is_string() && v.get<std::string>() == "none") return f;
        f.visible = true;
        if (v.is_object()) {
            // Both keys must be known to exist before they are indexed below: on a constant JSON
            // object, [] with a missing key is undefined rather than an insertion.
            if (!v.contains("top") || !v.contains("bottom"))
                fail(where, "expected a gradient { \"top\": colour, \"bottom\": colour }, got " +
                                v.dump());
            f.top = color(v["top"], where + ".top");
            f.bottom = color(v["bottom"], where + ".bottom");
            return f;
        }
        f.top = f.bottom = color(v, where);
        return f;
    }

    // Reads one layer, starting from defaults taken from the sprite and overwriting them key by
    // key. `sprite` must therefore have its size set already; its layers may still be incomplete.
    ShapeLayer layer(const json& v, const SpriteDef& sprite, const std::string& where) const {
        if (!v.is_object()) fail(where, "expected a layer object, got " + v.dump());
        static const std::map<std::string, ShapeKind, std::less<>> kinds = {
            {"rect", ShapeKind::Rect},       {"circle", ShapeKind::Circle},
            {"polygon", ShapeKind::Polygon}, {"star", ShapeKind::Star},
            {"text", ShapeKind::Text},
        };
        const auto shape_at = v.find("shape");
        // get_ptr() gives null for a value that is no string, so a missing shape, a shape of the
        // wrong type and an unknown name all arrive at the same error.
        const std::string* shape =
            shape_at != v.end() ? shape_at->get_ptr<const std::string*>() : nullptr;
        const auto kind = shape != nullptr ? kinds.find(*shape) : kinds.end();
        if (kind == kinds.end())
            fail(where, "unknown shape " + (shape_at != v.end() ? shape_at->dump() : "null") +
                            " (expected \"rect\", \"circle\", \"polygon\", \"star\" or \"text\")");
        ShapeLayer l;
        l.kind = kind->second;
        l.size = sprite.size;
        // Half the shorter side, so a circle or star without a radius fits the sprite: a size of
        // [4, 2] gives 1. A rectangle gets 0 instead, which leaves its corners square.
        l.radius = std::min(sprite.size.x, sprite.size.y) * 0.5f;
        if (l.kind == ShapeKind::Rect) l.radius = 0;
        l.fill.visible = true;  // white unless told otherwise
        // The kind is settled before this loop because the meaning of "points" depends on it. The
        // JSON library keeps an object's keys sorted, so the order in the file does not matter,
        // and where a layer has both "color" and "fill", "fill" comes later and wins. "shape" is
        // skipped so that it does not end up among the unknown keys.
        for (const auto& [key, value] : v.items()) {
            const std::string at = where + "." + key;
            if (key == "shape")
                continue;
            else if (key == "at")
                l.at = vec2(value, at);
            else if (key == "rotation")
                l.rotation = number(value, at);
            else if (key == "size")
                l.size = vec2(value, at);
            else if (key == "radius")
                l.radius = number(value, at);
            else if (key == "inner")
                l.inner = number(value, at);
            else if (key == "fill" || key == "color")
                l.fill = fill(value, at);
            else if (key == "outline")
                l.outline = color(value, at);
            else if (key == "outline_width")
                l.outline_width = number(value, at);
            else if (key == "soft")
                l.soft = number(value, at);
            else if (key == "height")
                l.text_height = number(value, at);
            else if (key == "bold") {
                if (!value.is_boolean()) fail(at, "expected true or false, got " + value.dump());
                l.bold = value.get<bool>();
            } else if (key == "text") {
                if (!value.is_string()) fail(at, "expected a text, got " + value.dump());
                l.text = value.get<std::string>();
            } else if (key == "points" && l.kind == ShapeKind::Star) {
                // For a star "points" is a count, for a polygon a list of corners; with another
                // shape the key falls through to the unknown key error.
                l.star_points = whole(value, at, 3, kMaxStarPoints);
            } else if (key == "points" && l.kind == ShapeKind::Polygon) {
                if (!value.is_array() || value.size() < 3)
                    fail(at, "expected a list of 3 or more [x, y] corners, got " + value.dump());
                for (std::size_t i = 0; i < value.size(); ++i)
                    l.points.push_back(vec2(value[i], at + "[" + std::to_string(i) + "]"));
            } else {
                // `shape` cannot be null here, since a layer without a known shape name has
                // already failed.
                fail(at, "unknown key for a " + *shape + " layer");
            }
        }
        // The loop accepts no list of fewer than three corners, so an empty one means that the key
        // was absent.
        if (l.kind == ShapeKind::Polygon && l.points.empty())
            fail(where, "a polygon needs \"points\": [[x, y], ...]");
        if (l.kind == ShapeKind::Text) {
            // A height of zero or less counts as not given and becomes half the sprite's height:
            // 32 for a sprite 64 high.
            if (l.text_height <= 0) l.text_height = sprite.size.y * 0.5f;
            if (!v.contains("fill") && !v.contains("color")) l.fill.top = l.fill.bottom = Color{};
        }
        // Worked out after the loop because it needs the final radius, and "inner" is visited
        // before "radius". A star of radius 10 without an inner radius gets 5.
        if (l.kind == ShapeKind::Star && l.inner <= 0) l.inner = l.radius * 0.5f;
        return l;
    }

    // Reads a whole sprite. The size comes before the layers because layer() takes its defaults
    // from it, and `default_ppu` holds unless the sprite has a "ppu" of its own.
    SpriteDef sprite(const std::string& name, const json& v, float default_ppu) const {
        const std::string where = "sprite \"" + name + "\"";
        if (!v.is_object()) fail(where, "expected a sprite object, got " + v.dump());
        SpriteDef s;
        s.name = name;
        s.ppu = default_ppu;
        if (!v.contains("size")) fail(where, "missing \"size\": [width, height] in units");
        s.size = vec2(v["size"], where + ".size");
        if (s.size.x <= 0 || s.size.y <= 0) fail(where + ".size", "expected sizes above 0");
        if (v.contains("ppu")) s.ppu = number(v["ppu"], where + ".ppu");
        if (s.ppu <= 0) fail(where + ".ppu", "expected pixels per unit above 0");
        // Static, so that the reference below has a lasting empty list to bind to when a sprite
        // has no layers; such a sprite is accepted.
        static const json kNoLayers = json::array();
        const auto layers_at = v.find("layers");
        const json& layers = layers_at != v.end() ? *layers_at : kNoLayers;
        if (!layers.is_array()) fail(where + ".layers", "expected a list of layers");
        for (std::size_t i = 0; i < layers.size(); ++i)
            s.layers.push_back(layer(layers[i], s, where + ".layers[" + std::to_string(i) + "]"));
        for (const auto& [key, value] : v.items()) {
            if (key != "size" && key != "ppu" && key != "layers")
                fail(where + "." + key, "unknown key (expected size, ppu or layers)");
        }
        return s;
    }

  private:
    std::string source_;
    const Palette& palette_;
};

// Replaces every "{n}" in `text` by the number.
std::string with_number(std::string text, const std::string& n) {
    // The search goes on behind the inserted text, so what was put in is not searched again.
    // "{n}/{n}" with 12 becomes "12/12".
    for (std::size_t at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at))
        text.replace(at, 3, n), at += n.size();
    return text;
}

// Replaces every "{n}" in the texts of `v`, a copy of a template, by the number.
void substitute_in(json& v, const std::string& n) {
    if (std::string* s = v.get_ptr<std::string*>()) {
        *s = with_number(std::move(*s), n);
    } else if (v.is_array() || v.is_object()) {
        // Iterating over a JSON object visits its values, so a "{n}" in a key is left as it
        // stands.
        for (json& part : v)
            substitute_in(part, n);
    }
}

// Takes its argument by value: the template stays unchanged and can serve the next number.
json substitute(json v, const std::string& n) {
    substitute_in(v, n);
    return v;
}

// Whether a "{n}" stands anywhere in the texts of `v`.
bool holds_number_mark(const json& v) {
    if (const std::string* s = v.get_ptr<const std::string*>())
        return s->find("{n}") != std::string::npos;
    if (v.is_array() || v.is_object()) {
        for (const json& part : v) {
            if (holds_number_mark(part)) return true;
        }
    }
    return false;
}

// Whether a numbered series' template has "{n}" only in its layers' texts, so that each
// number's sprite is the first one's with those texts replaced (a text takes any words, so
// nothing read from the template can fail for one number and not for another).
bool numbered_in_texts_only(const json& t) {
    // Answers false for layers of the wrong type as well, which sends the series through
    // Reader::sprite(), where the error is reported with its place. A "{n}" in a fill, say "c{n}",
    // also gives false, because each number may then mean another colour. The series' name must
    // have been taken out of `t` beforehand, or its mark would count too.
    for (const auto& [key, value] : t.items()) {
        if (key != "layers") {
            if (holds_number_mark(value)) return false;
            continue;
        }
        if (!value.is_array()) return false;
        for (const json& layer : value) {
            if (!layer.is_object()) return false;
            for (const auto& [field, part] : layer.items()) {
                if (field != "text" && holds_number_mark(part)) return false;
            }
        }
    }
    return true;
}

}  // namespace

bool parse_color(std::string_view s, const Palette& palette, Color& out) {
    // A text of this form is never looked up in the palette: if its digits are bad the answer is
    // false at once, and `out` is left untouched.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
        // Opaque unless the text has a fourth pair of digits.
        float parts[4] = {1, 1, 1, 1};
        // Seven characters give three rounds and nine give four, with the digits read from
        // positions 1 and 2, 3 and 4, and so on. "80" becomes 128 / 255, about 0.502.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            const int hi = hex_digit(s[1 + 2 * i]), lo = hex_digit(s[2 + 2 * i]);
            if (hi < 0 || lo < 0) return false;
            parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {parts[0], parts[1], parts[2], parts[3]};
        return true;
    }
    // The palette comes before the built-in names, so a catalogue can give "white", "black" or
    // "clear" a value of its own.
    if (auto it = palette.find(s); it != palette.end()) {
        out = it->second;
        return true;
    }
    if (s == "white") return out = Color{1, 1, 1, 1}, true;
    if (s == "black") return out = Color{0, 0, 0, 1}, true;
    if (s == "clear") return out = Color{0, 0, 0, 0}, true;
    return false;
}

// A template so that the header can declare it without knowing the reader class, which is local to
// this source file. emplace() leaves an existing sprite as it is and reports the clash, whether
// the two come from one file, from two, or from a numbered series whose name lacks "{n}".
template <class Reader>
void SpriteCatalogue::add(const Reader& read, const std::string& name, SpriteDef def) {
    if (!sprites_.emplace(name, std::move(def)).second)
        read.fail("sprites." + name, "defined twice (each sprite has one definition)");
}

// Reads a single text and leaves the symbols of play colours unchecked; load() does that once its
// files are merged.
SpriteCatalogue SpriteCatalogue::parse(std::string_view text, std::string_view source) {
    SpriteCatalogue cat;
    cat.merge(text, source);
    return cat;
}

// Adds one text to what the catalogue already holds. Sections take effect as they are read, so an
// exception leaves the earlier ones in place; the callers then drop the whole catalogue.
void SpriteCatalogue::merge(std::string_view text, std::string_view source_view) {
    const std::string source(source_view);
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // a number past a double's range is out_of_range
        throw CatalogueError(source + ": does not parse: " + e.what());
    }
    if (!doc.is_object()) throw CatalogueError(source + ": expected an object at the top");

    SpriteCatalogue& cat = *this;
    // Palette entries are read against this empty palette, so they cannot refer to each other,
    // though "white", "black" and "clear" still work.
    Palette none;
    const Reader plain(source, none);
    if (doc.contains("palette")) {
        if (!doc["palette"].is_object()) plain.fail("palette", "expected an object of colours");
        for (const auto& [name, value] : doc["palette"].items()) {
            Color c;
            if (!value.is_string() || !parse_color(value.get<std::string>(), none, c))
                plain.fail("palette." + name,
                           "expected a colour (\"#rrggbb\" or \"#rrggbbaa\"), got " + value.dump());
            // A later file's colour replaces an earlier one of the same name. Sprites and
            // materials read before that keep the old value, as they hold colours and not names.
            cat.palette_[name] = c;
        }
    }
    // Sees the colours of this file and of those merged before it.
    const Reader read(source, cat.palette_);
    if (doc.contains("materials")) {
        if (!doc["materials"].is_object()) read.fail("materials", "expected an object of colours");
        for (const auto& [name, value] : doc["materials"].items())
            cat.materials_[name] = read.color(value, "material \"" + name + "\"");
    }
    if (doc.contains("play_colours")) {
        const json& section = doc["play_colours"];
        if (!section.is_object()) read.fail("play_colours", "expected an object of colours");
        for (const auto& [name, value] : section.items()) {
            const std::string where = "play_colours." + name;
            if (!value.is_object() || !value.contains("play") || !value.contains("shown") ||
                !value.contains("symbol") || !value["symbol"].is_string())
                read.fail(where,
                          "expected { \"play\": colour, \"shown\": colour, \"symbol\": "
                          "sprite name }");
            PlayColour pc{name, read.color(value["play"], where + ".play"),
                          read.color(value["shown"], where + ".shown"),
                          value["symbol"].get<std::string>()};
            // Tested before the entry is stored, so it cannot find itself. Alpha is ignored, so
            // two play colours that differ only in alpha clash, also across files.
            if (cat.play_colour(pc.play) != nullptr)
                read.fail(where + ".play", "the same play colour as another entry");
            cat.play_colours_.push_back(std::move(pc));
        }
    }
    // Starts afresh for each file: the "defaults" of the main file do not carry over to the
    // others.
    float ppu = 2;
    if (doc.contains("defaults") && doc["defaults"].contains("ppu"))
        ppu = read.number(doc["defaults"]["ppu"], "defaults.ppu");

    if (doc.contains("sprites")) {
        if (!doc["sprites"].is_object()) read.fail("sprites", "expected an object of sprites");
        for (const auto& [name, value] : doc["sprites"].items())
            add(read, name, read.sprite(name, value, ppu));
    }
    if (doc.contains("numbers")) {
        // A lone object is wrapped into a list of one, so both forms run through the same loop.
        const json series =
            doc["numbers"].is_array() ? doc["numbers"] : json::array({doc["numbers"]});
        for (std::size_t i = 0; i < series.size(); ++i) {
            const std::string where = "numbers[" + std::to_string(i) + "]";
            // A copy, because keys are removed from it below.
            json t = series[i];
            if (!t.is_object() || !t.contains("from") || !t.contains("to"))
                read.fail(where, "expected { \"from\": n, \"to\": m, ... a sprite ... }");
            const int from = read.whole(t["from"], where + ".from", 0, kMaxNumbered);
            // At least `from`, so a series makes one sprite or more; both ends are included.
            const int to = read.whole(t["to"], where + ".to", from, from + kMaxNumbered);
            const std::string pattern = t.value("name", std::string("{n}"));
            // These keys describe the series and not a sprite, and Reader::sprite() would refuse
            // them as unknown.
            t.erase("from"), t.erase("to"), t.erase("name");
            const bool texts_only = numbered_in_texts_only(t);
            SpriteDef first;
            for (int n = from; n <= to; ++n) {
                const std::string number = std::to_string(n);
                const std::string name = with_number(pattern, number);
                // The first number is always read in full, so mistakes in the template show up
                // there. When only texts vary, the rest are copies with new words: a series from 1
                // to 100 is then read once and copied 99 times. Otherwise each number is
                // substituted and read on its own.
                if (n == from || !texts_only) {
                    SpriteDef def = read.sprite(name, substitute(t, number), ppu);
                    // Copied before `def` is moved into the catalogue on the next line.
                    if (n == from) first = def;
                    add(read, name, std::move(def));
                    continue;
                }
                SpriteDef def = first;
                def.name = name;
                // If the template has no layers, [] adds a null here; that does no harm, as
                // `first` then has no layers and the loop below does not run.
                const json& layers = t["layers"];
                for (std::size_t k = 0; k < def.layers.size(); ++k) {
                    // Layer k of the sprite was read from element k of the template. The words are
                    // taken from the template, where "{n}" still stands, since in `first` it is
                    // already replaced. They are known to be a string because the first number was
                    // read without an error.
                    const auto words = layers[k].find("text");
                    if (words != layers[k].end())
                        def.layers[k].text = with_number(words->get<std::string>(), number);
                }
                add(read, name, std::move(def));
            }
        }
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "palette" && key != "materials" && key != "defaults" && key != "sprites" &&
            key != "numbers" && key != "play_colours")
            read.fail(key,
                      "unknown section (expected palette, materials, play_colours, defaults, "
                      "sprites or numbers)");
    }
}

namespace {

std::string read_catalogue_file(const std::filesystem::path& file) {
    // Binary, so that the bytes arrive without line ending translation. An empty file gives an
    // empty text, which merge() then refuses as not parsing.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw CatalogueError(file.string() + ": cannot be read (expected the sprite catalogue)");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

SpriteCatalogue SpriteCatalogue::load(const std::filesystem::path& file) {
    SpriteCatalogue cat = parse(read_catalogue_file(file), file.string());
    // Each part of the game may keep its pictures in a file of its own beside the main one, in
    // "sprites/"; they share its palette and materials. Read in name order, so the result
    // never depends on the directory's order.
    const std::filesystem::path more = file.parent_path() / "sprites";
    // With an error code, is_directory() answers false for a missing folder instead of throwing,
    // so the folder is optional.
    std::error_code ec;
    if (std::filesystem::is_directory(more, ec)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(more, ec)) {
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        }
        // The order counts: a later file can replace palette colours and materials, and it can use
        // the palette names of the files before it.
        std::sort(files.begin(), files.end());
        for (const auto& f : files)
            cat.merge(read_catalogue_file(f), f.string());
    }
    // Done last because the symbol's sprite may be defined in another file than the play colour
    // that names it.
    for (const PlayColour& pc : cat.play_colours_) {
        if (cat.find(pc.symbol) == nullptr)
            throw CatalogueError(file.string() + ": play_colours." + pc.name +
                                 ".symbol: no sprite \"" + pc.symbol + "\" in the catalogue");
    }
    return cat;
}

const PlayColour* SpriteCatalogue::play_colour(Color c) const {
    for (const PlayColour& pc : play_colours_) {
        const float dr = pc.play.r - c.r, dg = pc.play.g - c.g, db = pc.play.b - c.b;
        // The squared distance allows for rounding but not for a different colour: one step of an
        // 8-bit channel is 1 / 255, whose square is about 1.5e-5, far above this limit. The
        // pointer returned leads into the vector, so it holds only as long as the catalogue lives
        // and gets no further entries.
        if (dr * dr + dg * dg + db * db < 1e-10f) return &pc;
    }
    return nullptr;
}

// Only the colour is exchanged, so a half-transparent play colour is drawn half-transparent too.
// Since matching ignores alpha, this works at any opacity.
Color SpriteCatalogue::shown(Color c) const {
    const PlayColour* pc = play_colour(c);
    if (pc == nullptr) return c;
    return {pc->shown.r, pc->shown.g, pc->shown.b, c.a};
}

const SpriteDef* SpriteCatalogue::find(std::string_view name) const {
    auto it = sprites_.find(name);
    // The pointer leads into the map, whose elements stay where they are when others are added, so
    // it is good for as long as the catalogue exists.
    return it == sprites_.end() ? nullptr : &it->second;
}

const Color* SpriteCatalogue::material(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : &it->second;
}

const Color* SpriteCatalogue::palette(std::string_view name) const {
    auto it = palette_.find(name);
    return it == palette_.end() ? nullptr : &it->second;
}

// The names come in the map's order, by characters and not by value: "10" stands before "2".
std::vector<std::string> SpriteCatalogue::names() const {
    std::vector<std::string> out;
    for (const auto& [name, s] : sprites_)
        out.push_back(name);
    return out;
}

}  // namespace brimwell
