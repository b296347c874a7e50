// The sprite catalogue: what it reads, and the messages for what it cannot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/render/sprite_catalogue.h"
#include "render_test_support.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

std::string error_of(const std::string& json) {
    try {
        SpriteCatalogue::parse(json, "sprites.json");
    } catch (const CatalogueError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(Catalogue, ErrorsNameTheFileTheSpriteAndWhatWasExpected) {
    struct Case {
        const char* json;
        // Each fragment must occur somewhere in the message; neither their order nor the words
        // between them are checked.
        std::vector<std::string> says;
    };
    // Each text should hold just one fault, or the message would depend on which check runs first.
    // In the last entry "b" repeats the play colour of "a", and the error must name the later of
    // the two.
    const Case cases[] = {
        {R"({"sprites": {"cup": {"size": [1, 1], "layers": [{"shape": "hexagon"}]}}})",
         {"sprites.json", "sprite \"cup\".layers[0]", "unknown shape \"hexagon\"", "\"polygon\""}},
        {R"({"sprites": {"grain": {"size": [1, 1], "layers": [{"shape": "circle", "fill": "#12"}]}}})",
         {"sprite \"grain\".layers[0].fill", "expected a colour", "\"#12\""}},
        {R"({"sprites": {"grain": {"size": [1, 1], "layers": [{"shape": "circle", "fill": "mauve"}]}}})",
         {"sprite \"grain\"", "palette name", "\"mauve\""}},
        {R"({"sprites": {"panel": {"layers": []}}})", {"sprite \"panel\"", "missing \"size\""}},
        {R"({"sprites": {"p": {"size": [1, 1], "layers": [{"shape": "polygon", "points": [[0, 0], [1, 1]]}]}}})",
         {"sprite \"p\".layers[0].points", "3 or more"}},
        {R"({"sprites": {"b": {"size": [1, 1], "layers": [{"shape": "rect", "radiuss": 2}]}}})",
         {"sprite \"b\".layers[0].radiuss", "unknown key"}},
        {R"({"palette": {"sky": "blue-ish"}})", {"palette.sky", "\"blue-ish\""}},
        {R"({"materials": {"red": "#zz0000"}})", {"material \"red\"", "expected a colour"}},
        {R"({"sprites": {"a": {"size": [1, 1]}}, "colours": {}})", {"colours", "unknown section"}},
        {R"({"sprites": )", {"sprites.json", "does not parse"}},
        {R"({"play_colours": {"red": {"play": "#ff0000", "shown": "#ee1100"}}})",
         {"play_colours.red", "\"symbol\""}},
        {R"({"play_colours": {"red": {"play": "#ff0000", "shown": "pink", "symbol": "s"}}})",
         {"play_colours.red.shown", "\"pink\""}},
        {R"({"play_colours": {"a": {"play": "#ff0000", "shown": "#ff0000", "symbol": "s"},
                               "b": {"play": "#ff0000", "shown": "#00ff00", "symbol": "s"}}})",
         {"play_colours.b.play", "another entry"}},
    };
    for (const Case& c : cases) {
        const std::string message = error_of(c.json);
        for (const std::string& part : c.says)
            EXPECT_NE(message.find(part), std::string::npos) << message << "\n  lacks: " << part;
    }
}

// A play colour is matched on red, green and blue alone. The replacement takes these three from
// the "shown" colour and keeps the alpha of the colour asked about.
TEST(Catalogue, PlayColoursAreDrawnInTheirShownColourAndOthersAsTheyAre) {
    const auto cat = SpriteCatalogue::parse(R"({"palette": {"rose": "#dd2211"},
        "play_colours": {"red": {"play": "#e5564e", "shown": "rose", "symbol": "symbol_red"}}})",
                                            "sprites.json");
    Color red;
    // A six-digit hex colour needs no palette, so an empty one is enough here.
    ASSERT_TRUE(parse_color("#e5564e", {}, red));
    red.a = 0.5f;
    const PlayColour* pc = cat.play_colour(red);  // alpha aside
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->name, "red");
    EXPECT_EQ(pc->symbol, "symbol_red");
    const Color drawn = cat.shown(red);
    EXPECT_NEAR(drawn.r, 0xdd / 255.0f, 1e-6f);
    EXPECT_NEAR(drawn.g, 0x22 / 255.0f, 1e-6f);
    // Exact comparison is right here: 0.5 has an exact float form and must pass through untouched.
    EXPECT_EQ(drawn.a, 0.5f);
    // The shift of 0.01 is about 2.5 steps of 255, so any tolerance in the match must stay below
    // that.
    const Color near_red{red.r, red.g + 0.01f, red.b, 1};  // a different colour stays itself
    EXPECT_EQ(cat.play_colour(near_red), nullptr);
    EXPECT_EQ(cat.shown(near_red), near_red);
}

TEST(Catalogue, TheGamesPlayColoursEachHaveTheirOwnSymbol) {
    const auto cat =
        SpriteCatalogue::load(std::filesystem::path(BRIMWELL_SOURCE_DIR) / "data" / "sprites.json");
    // Sets drop duplicates: if two of the five colours shared a symbol, symbols would hold four
    // entries and the size check below would fail.
    std::set<std::string> names, symbols;
    for (const PlayColour& pc : cat.play_colours()) {
        names.insert(pc.name);
        symbols.insert(pc.symbol);
        EXPECT_NE(cat.find(pc.symbol), nullptr) << pc.symbol;
    }
    EXPECT_EQ(names, (std::set<std::string>{"red", "blue", "green", "yellow", "purple"}));
    EXPECT_EQ(symbols.size(), 5u);
}

TEST(Catalogue, ReadsPaletteNamesGradientsAndNumberedSeries) {
    const SpriteCatalogue cat = SpriteCatalogue::parse(R"({
        "palette": { "sea": "#3366cc", "sea_low": "#11223380" },
        "materials": { "water": "sea" },
        "defaults": { "ppu": 4 },
        "sprites": {
            "drop": { "size": [2, 3], "layers": [
                { "shape": "circle", "fill": { "top": "sea", "bottom": "sea_low" } } ] } },
        "numbers": { "from": 1, "to": 12, "name": "n{n}", "size": [10, 10], "ppu": 3,
                     "layers": [ { "shape": "text", "text": "#{n}", "fill": "sea" } ] } })",
                                                       "test");
    const SpriteDef* drop = cat.find("drop");
    ASSERT_NE(drop, nullptr);
    // The sprite gives no "ppu" of its own, so it takes the 4 from "defaults"; the numbered series
    // sets 3 and overrides it.
    EXPECT_FLOAT_EQ(drop->ppu, 4);
    ASSERT_EQ(drop->layers.size(), 1u);
    // A circle's radius defaults to half the smaller side.
    EXPECT_FLOAT_EQ(drop->layers[0].radius, 1);
    EXPECT_FLOAT_EQ(drop->layers[0].fill.top.b, 0xcc / 255.0f);
    // The last two of eight hex digits are the alpha: 0x80 is 128, or about 0.5.
    EXPECT_FLOAT_EQ(drop->layers[0].fill.bottom.a, 0x80 / 255.0f);
    ASSERT_NE(cat.material("water"), nullptr);
    EXPECT_FLOAT_EQ(cat.material("water")->g, 0x66 / 255.0f);
    EXPECT_EQ(cat.material("fire"), nullptr);

    // Both ends of the series count: 1 to 12 makes twelve sprites, and "drop" is the thirteenth.
    EXPECT_EQ(cat.size(), 13u);
    EXPECT_EQ(cat.find("n0"), nullptr);
    EXPECT_EQ(cat.find("n13"), nullptr);
    const SpriteDef* twelve = cat.find("n12");
    ASSERT_NE(twelve, nullptr);
    EXPECT_FLOAT_EQ(twelve->ppu, 3);
    EXPECT_EQ(twelve->layers[0].text, "#12");

    // "{n}" outside the texts (here a palette name) is replaced for each number as well.
    const SpriteCatalogue coloured = SpriteCatalogue::parse(R"({
        "palette": { "c1": "#ff0000", "c2": "#00ff00" },
        "numbers": { "from": 1, "to": 2, "size": [10, 10],
                     "layers": [ { "shape": "rect", "fill": "c{n}" },
                                 { "shape": "text", "text": "{n}/{n}" } ] } })",
                                                            "test");
    // Without a "name" pattern the sprites of a series are called by the bare number.
    ASSERT_NE(coloured.find("2"), nullptr);
    EXPECT_FLOAT_EQ(coloured.find("1")->layers[0].fill.top.r, 1);
    EXPECT_FLOAT_EQ(coloured.find("2")->layers[0].fill.top.r, 0);
    EXPECT_FLOAT_EQ(coloured.find("2")->layers[0].fill.top.g, 1);
    // Both placeholders in the one text are filled in, not just the first.
    EXPECT_EQ(coloured.find("2")->layers[1].text, "2/2");
    // Number 1 resolves to "c1" but number 2 does not, and one such failure rejects the whole
    // catalogue at parse time.
    EXPECT_THROW(SpriteCatalogue::parse(R"({ "palette": { "c1": "#ff0000" },
        "numbers": { "from": 1, "to": 2, "size": [1, 1], "layers": [ { "shape": "rect",
                     "fill": "c{n}" } ] } })",
                                        "test"),
                 CatalogueError);  // "c2" is no colour
}

TEST(Catalogue, TheGamesCatalogueHasEverySpriteTheGameNames) {
    const SpriteCatalogue cat = SpriteCatalogue::load(testing::kData / "sprites.json");
    for (const char* name : {"circle",
                             "cup",
                             "pipe",
                             "panel",
                             "button",
                             "button_round",
                             "pause",
                             "play",
                             "star",
                             "star_empty",
                             "lock",
                             "paused-text",
                             "level-failed-text",
                             "coin",
                             "bar_back",
                             "bar_fill",
                             "changer",
                             "teleport_in",
                             "teleport_out",
                             "wind",
                             "wheel",
                             "line",
                             "white"}) {
        EXPECT_NE(cat.find(name), nullptr) << name;
    }
    // The names are plain decimals without padding, "1" to "100", as std::to_string writes them.
    for (int n = 1; n <= 100; ++n)
        EXPECT_NE(cat.find(std::to_string(n)), nullptr) << n;
    for (const char* material : {"default", "red", "blue", "green", "yellow", "purple", "line"})
        EXPECT_NE(cat.material(material), nullptr) << material;
}

}  // namespace
}  // namespace brimwell

namespace brimwell {
namespace {

TEST(Catalogue, FilesBesideTheMainOneAddSpritesWithItsPalette) {
    const testing::TempFolder folder("cat");
    const std::filesystem::path& dir = folder.path();
    std::filesystem::create_directories(dir / "sprites");
    // The stream is a temporary, so it is flushed and closed when the statement ends, before load
    // reads the file.
    auto write = [](const std::filesystem::path& p, const char* text) { std::ofstream(p) << text; };
    write(dir / "sprites.json", R"({"palette": {"sky": "#102030"},
        "sprites": {"a": {"size": [1, 1], "layers": [{"shape": "rect", "fill": "sky"}]}}})");
    // "b" uses "sky", which only the main file defines, while "c" uses a colour from its own
    // file's palette.
    write(dir / "sprites" / "menu.json", R"({"palette": {"lake": "#405060"},
        "sprites": {"b": {"size": [1, 1], "layers": [{"shape": "rect", "fill": "sky"}]},
                    "c": {"size": [1, 1], "layers": [{"shape": "rect", "fill": "lake"}]}}})");
    // This text is not JSON, so load can only succeed if it passes the file over.
    write(dir / "sprites" / "notes.txt", "not a catalogue");
    const SpriteCatalogue cat = SpriteCatalogue::load(dir / "sprites.json");
    EXPECT_EQ(cat.names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FLOAT_EQ(cat.find("b")->layers.at(0).fill.top.r, 0x10 / 255.0f);

    // Written only after the first load has succeeded. Its "a" differs in size and shape from the
    // main file's, and must be refused rather than replace it.
    write(dir / "sprites" / "level.json",
          R"({"sprites": {"a": {"size": [2, 2], "layers": [{"shape": "circle"}]}}})");
    try {
        SpriteCatalogue::load(dir / "sprites.json");
        // Reached only when load returns normally; without it, a missing exception would let the
        // test pass.
        ADD_FAILURE() << "a sprite defined twice was taken";
    } catch (const CatalogueError& e) {
        // The message must name the added file that brought the second definition.
        EXPECT_NE(std::string(e.what()).find("level.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("defined twice"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace brimwell
