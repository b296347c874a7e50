// A whole level frame as a player's machine runs it: physics, scripts, animations and the
// picture drawn off-screen, at the busiest moment of a level. Each level with a solution under
// tests/solutions is played by that solution's own commands up to its first wait for the win,
// then poured on for five more seconds; the benchmark then times frames from there, while the
// grains keep pouring, rolling and filling the cups.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/app.h"
#include "app/game.h"
#include "app/runner.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = BRIMWELL_SOURCE_DIR;

// The solution's lines up to its first `until`, which is where it waits for the win.
std::string opening_of(const fs::path& solution) {
    std::ifstream in(solution);
    std::string line, out;
    while (std::getline(in, line)) {
        if (line.rfind("until", 0) == 0) break;
        out += line + "\n";
    }
    return out + "seconds 5\n";
}

void level_frame(benchmark::State& state, const fs::path& solution) {
    log::set_echo(false);
    const fs::path prefs =
        fs::temp_directory_path() / ("brimwell-bench-level-" + std::to_string(getpid()) + ".db");
    fs::remove(prefs);
    AppOptions options;
    options.data_dir = kSource / "data";
    options.prefs_file = prefs;
    options.settings_file = fs::temp_directory_path() / "brimwell-bench-none.toml";
    options.headless = true;
    options.draw_every_frame = true;
    game_registry().reset_values();
    {
        App app(game_registry(), options);
        std::istringstream script(opening_of(solution));
        std::ostringstream out, err;
        if (run_scenario(app, script, solution.string(), out, err) != 0) {
            state.SkipWithError(("the solution's opening failed: " + err.str()).c_str());
            return;
        }
        Engine& engine = app.engine();
        for (auto _ : state)
            engine.frame(1.0f / 60.0f);
        state.counters["grains"] =
            static_cast<double>(engine.count_components("edit_dynamic_particle"));
    }
    fs::remove(prefs);
}

// One benchmark per level solution, registered before the run.
const bool registered = [] {
    const fs::path dir = kSource / "tests" / "solutions";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return false;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() == ".scn") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        benchmark::RegisterBenchmark(("BM_LevelFrame/" + f.stem().string()).c_str(),
                                     [f](benchmark::State& s) { level_frame(s, f); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(300);
    }
    return true;
}();

}  // namespace
}  // namespace brimwell
