// The render components as the data files write them.
#include <gtest/gtest.h>

#include <fstream>

#include "render_test_support.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

// Writes a small scene into a temporary folder, loads it through a real engine with the render
// registry, then finds each object by name and checks that its component holds the values from the
// text.
TEST(RenderComponents, LoadFromASceneFileByTheirFieldNames) {
    testing::use_dummy_video();
    const testing::TempFolder folder("scene");
    const std::filesystem::path& dir = folder.path();
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "prefabs");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, and the
    // file is complete before the engine reads it.
    std::ofstream(dir / "scenes" / "look.json") << R"({ "objects": [
        { "name": "Main Camera", "position": [0, 0, -10], "components": [
            { "type": "Camera", "orthographic_size": 19.6875, "viewport": [0.1, 0, 0.8, 1],
              "depth": 2, "ui": false, "background": "#d9edf8", "clear": true } ] },
        { "name": "grain", "components": [
            { "type": "SpriteRenderer", "sprite": "circle", "color": "#ff000080",
              "size": [0.5, 0.5], "material": "sugar", "sorting_order": 3, "layer": 1 } ] },
        { "name": "line", "components": [
            { "type": "LineRenderer", "positions": [0, 0, -1, 2, 1, -1], "width": 0.3,
              "material": "line", "cast_shadows": false, "receive_shadows": false } ] },
        { "name": "label", "components": [
            { "type": "TextMesh", "text": "Level7", "character_size": 0.8,
              "alignment": "left", "bold": true } ] } ] })";
    // The engine gets the registry by pointer; it is a function-local static, so it outlives the
    // engine.
    Engine engine(EngineConfig{dir, &testing::render_registry()});
    // Stops here on failure, since the lookups below dereference what find() returns without a
    // check.
    ASSERT_TRUE(engine.load_scene_now("look"));

    const Camera* cam = engine.find("Main Camera")->get_component<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographic_size, 19.6875f);
    EXPECT_FLOAT_EQ(cam->viewport.x, 0.1f);
    EXPECT_FLOAT_EQ(cam->viewport.width, 0.8f);
    EXPECT_EQ(cam->depth, 2);

    const auto* grain = engine.find("grain")->get_component<SpriteRenderer>();
    ASSERT_NE(grain, nullptr);
    EXPECT_EQ(grain->sprite, "circle");
    EXPECT_EQ(grain->material_name, "sugar");
    // The last two hex digits are the alpha: 0x80 is 128, so 128 / 255, about 0.502 and not
    // exactly a half.
    EXPECT_FLOAT_EQ(grain->color().a, 0x80 / 255.0f);
    EXPECT_EQ(grain->sorting_order, 3);
    EXPECT_EQ(grain->draw_key().layer, 1);

    const auto* line = engine.find("line")->get_component<LineRenderer>();
    ASSERT_NE(line, nullptr);
    // The file lists the points as one flat run of numbers, three to a point, so six numbers make
    // two points. Asserted, because positions[1] is read next.
    ASSERT_EQ(line->vertex_count(), 2);
    EXPECT_EQ(line->positions[1], (Vec3{2, 1, -1}));

    const auto* label = engine.find("label")->get_component<TextMesh>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Level7");
    EXPECT_EQ(label->alignment, TextAlign::Left);
    EXPECT_TRUE(label->bold);
}

TEST(RenderComponents, VertexCountGrowsFromTheLastPointAndIgnoresStrayIndices) {
    LineRenderer line;
    line.set_vertex_count(1);
    line.set_position(0, {1, 2, 3});
    line.set_vertex_count(3);
    // Growing from one point to three fills the new places with the last point, not with zeros.
    EXPECT_EQ(line.positions[2], (Vec3{1, 2, 3}));
    // With three points the valid indices are 0 to 2, so 3 is the first one past the end.
    line.set_position(3, {9, 9, 9});
    line.set_position(-1, {9, 9, 9});
    EXPECT_EQ(line.vertex_count(), 3);
    line.set_vertex_count(1);
    // Shrinking keeps the points at the front, and the first still has its value after the stray
    // writes.
    EXPECT_EQ(line.positions, (std::vector<Vec3>{{1, 2, 3}}));
}

}  // namespace
}  // namespace brimwell
