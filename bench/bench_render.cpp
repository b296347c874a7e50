// One off-screen frame of a busy level in SDL's software renderer, 1280 x 720: 1,000 tinted
// grains, drawn lines of 3,000 points in all, the level's pieces, the HUD and the pause panel
// over a veil (bench/data/scenes/frame.json). This is what a --headless run and `shot` pay per
// frame, and what a phone without a GPU driver would.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"
#include "platform/render/register.h"
#include "platform/render/render_system.h"
#include "platform/render/renderers.h"
#include "platform/render/sprite_catalogue.h"
#include "platform/ui/register.h"

namespace brimwell {
namespace {

constexpr int kGrains = 1000;
constexpr int kLines = 10;
constexpr int kPointsPerLine = 300;

const Registry& bench_registry() {
    static const Registry r = [] {
        Registry reg;
        register_render_components(reg);
        register_ui_components(reg);
        return reg;
    }();
    return r;
}

std::filesystem::path bench_data() {
    return std::filesystem::path(BRIMWELL_SOURCE_DIR) / "bench" / "data";
}

void BM_RenderFrame(benchmark::State& state) {
    log::set_echo(false);
    EngineConfig config;
    config.data_dir = bench_data();
    config.registry = &bench_registry();
    Engine engine(config);
    RenderConfig picture;
    picture.window = false;
    picture.data_dir = bench_data();
    auto made = RenderSystem::create(picture);
    if (!made) {
        state.SkipWithError(("no off-screen renderer: " + log::last_line()).c_str());
        return;
    }
    RenderSystem& render = engine.add_system(std::move(made));
    if (!engine.load_scene_now("frame")) {
        state.SkipWithError(("cannot load the bench scene: " + log::last_line()).c_str());
        return;
    }

    // Grains in a loose heap over the lower half and a stream from the pipe.
    const Color tints[] = {{1, 0.97f, 0.91f, 1},
                           {0.9f, 0.34f, 0.31f, 1},
                           {0.25f, 0.56f, 0.85f, 1},
                           {0.3f, 0.7f, 0.42f, 1}};
    GameObject& grains = engine.create_object("grains");
    for (int i = 0; i < kGrains; ++i) {
        GameObject& g = engine.create_object("dp(Clone)", &grains);
        const float x = -30.0f + 60.0f * static_cast<float>(i % 100) / 100.0f;
        const float y = -18.0f + 0.55f * static_cast<float>(i / 100) + 0.2f * std::sin(x * 3.0f);
        g.transform().set_local_position({x, y, 0});
        auto& s = g.add_component<SpriteRenderer>();
        s.sprite = "circle";
        s.size = {0.5f, 0.5f};
        s.tint = tints[i % 4];
    }
    // The player's lines: gentle curves across the level.
    for (int l = 0; l < kLines; ++l) {
        auto& line = engine.create_object("line(Clone)").add_component<LineRenderer>();
        line.material_name = "line";
        line.width = 0.3f;
        for (int k = 0; k < kPointsPerLine; ++k) {
            const float t = static_cast<float>(k) / (kPointsPerLine - 1);
            line.positions.push_back({-28.0f + 56.0f * t,
                                      -6.0f + 2.2f * static_cast<float>(l) +
                                          1.5f * std::sin(6.0f * t + static_cast<float>(l)),
                                      0});
        }
    }

    engine.frame(1.0f / 60.0f);  // the sprites and glyphs are drawn into the atlas once
    for (auto _ : state)
        engine.frame(1.0f / 60.0f);

    const FrameStats& stats = render.last_frame();
    if (stats.sprites < kGrains || stats.line_triangles == 0 || stats.glyphs == 0) {
        state.SkipWithError("the frame did not draw the grains, the lines and the text");
    }
    state.counters["sprites"] = stats.sprites;
    state.counters["line_triangles"] = stats.line_triangles;
    state.counters["glyphs"] = stats.glyphs;
    state.counters["geometry_calls"] = stats.geometry_calls;
    if (const char* file = std::getenv("BRIMWELL_BENCH_SHOT")) render.save_png(file);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// Reading the game's sprite catalogue (data/sprites.json and data/sprites/), which every start
// does, headless or not.
void BM_SpriteCatalogueLoad(benchmark::State& state) {
    const auto file = std::filesystem::path(BRIMWELL_SOURCE_DIR) / "data" / "sprites.json";
    std::size_t sprites = 0;
    for (auto _ : state) {
        const SpriteCatalogue catalogue = SpriteCatalogue::load(file);
        sprites = catalogue.size();
        benchmark::DoNotOptimize(sprites);
    }
    state.counters["sprites"] = static_cast<double>(sprites);
}
BENCHMARK(BM_SpriteCatalogueLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimwell
