// A whole level frame at the level's busiest moment, as a player's machine runs it: each level
// with a solution under tests/solutions is first played through by that solution to find the
// frame with the most bodies alive; the benchmark then plays the solution again up to a little
// before that frame and times the frames around it, while the grains pour, roll and fill the
// cups. Two forms: without drawing (the engine's whole frame beside Box2D's own step, timed by
// Box2D, in the same run: `box2d_ms` and `engine_over_box2d`, and the median frame over the
// median step, `median_over_box2d`), and drawn off-screen at 1280 x 720 (with the pictures
// the timed frames had to make, `pictures_made`).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/game.h"
#include "app/runner.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_system.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = BRIMWELL_SOURCE_DIR;
// Frames timed: this many around the busiest one, half before it.
constexpr int kTimedFrames = 120;

std::vector<std::string> lines_of(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

bool is_wait(const std::string& line) {
    return line.rfind("until", 0) == 0 || line.rfind("frames", 0) == 0 ||
           line.rfind("seconds", 0) == 0;
}

AppOptions options_for(const fs::path& dir, bool draw) {
    AppOptions o;
    o.data_dir = kSource / "data";
    o.prefs_file = dir / "prefs.db";
    o.settings_file = dir / "none.toml";
    o.headless = true;
    o.draw_every_frame = draw;
    return o;
}

// The script that brings the level to a little before its busiest frame, and that frame's
// bodies; found once per level by playing the whole solution and watching every frame.
struct Approach {
    std::string script;
    int peak_bodies = 0;
    std::string error;
};

Approach approach_of(const fs::path& solution, const fs::path& dir) {
    static std::map<fs::path, Approach> found;
    if (auto it = found.find(solution); it != found.end()) return it->second;
    Approach a;
    const auto lines = lines_of(solution);
    // Play it through, noting the frame each line ends on, and every frame's bodies.
    std::string traced;
    for (const auto& l : lines)
        traced += l + "\nprint frame\n";
    std::vector<long> ends;
    std::vector<int> bodies;
    {
        fs::remove(dir / "prefs.db");
        AppOptions o = options_for(dir, false);
        o.stats_file = dir / "stats.txt";
        game_registry().reset_values();
        App app(game_registry(), o);
        std::istringstream in(traced);
        std::ostringstream out, err;
        if (run_scenario(app, in, solution.string(), out, err) != 0) {
            a.error = "the solution failed: " + err.str();
            return found[solution] = a;
        }
        std::istringstream printed(out.str());
        for (std::string l; std::getline(printed, l);) {
            if (l.rfind("frame = ", 0) == 0) ends.push_back(std::stol(l.substr(8)));
        }
    }
    {
        std::ifstream stats(dir / "stats.txt");
        std::string l;
        std::getline(stats, l);  // the header
        while (std::getline(stats, l)) {
            std::istringstream f(l);
            long frame = 0;
            double skip = 0;
            int grains = 0, count = 0;
            f >> frame >> skip >> skip >> skip >> skip >> skip >> grains >> count;
            bodies.push_back(count);
        }
    }
    if (bodies.empty() || ends.size() != lines.size()) {
        a.error = "no frames measured";
        return found[solution] = a;
    }
    const long peak = std::max_element(bodies.begin(), bodies.end()) - bodies.begin() + 1;
    a.peak_bodies = bodies[peak - 1];
    const long from = std::max(1L, peak - kTimedFrames / 2);
    // Every line that ends by then, and any drawing that follows them up to the next wait, so
    // that no stroke is cut in half; then the frames up to the start.
    std::size_t cut = 0;
    while (cut < lines.size() && ends[cut] <= from)
        ++cut;
    while (cut < lines.size() && !is_wait(lines[cut]))
        ++cut;
    for (std::size_t i = 0; i < cut; ++i)
        a.script += lines[i] + "\n";
    a.script += "until frame >= " + std::to_string(from) + "\n";
    return found[solution] = a;
}

// Under `perf record -D -1 --control fifo:CTL,ACK` with BRIMWELL_PERF_CONTROL=CTL,ACK, perf
// samples the timed frames alone: the benchmark tells it when they begin and end, and waits
// for its answer each time.
void perf_control(const char* command) {
    static const std::string fifos = [] {
        const char* v = std::getenv("BRIMWELL_PERF_CONTROL");
        return v == nullptr ? std::string() : std::string(v);
    }();
    const auto comma = fifos.find(',');
    if (comma == std::string::npos) return;
    std::ofstream(fifos.substr(0, comma)) << command << "\n" << std::flush;
    std::ifstream ack(fifos.substr(comma + 1));
    std::string answer;
    std::getline(ack, answer);
}

void level_frame(benchmark::State& state, const fs::path& solution, bool draw) {
    log::set_echo(false);
    const fs::path dir =
        fs::temp_directory_path() / ("brimwell-bench-level-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const Approach a = approach_of(solution, dir);
    if (!a.error.empty()) {
        state.SkipWithError(a.error.c_str());
        return;
    }
    fs::remove(dir / "prefs.db");
    game_registry().reset_values();
    {
        App app(game_registry(), options_for(dir, draw));
        std::istringstream script(a.script);
        std::ostringstream out, err;
        if (run_scenario(app, script, solution.string(), out, err) != 0) {
            state.SkipWithError(("the solution's opening failed: " + err.str()).c_str());
            return;
        }
        Engine& engine = app.engine();
        PhysicsWorld* physics = engine.system<PhysicsWorld>();
        const double box2d_before = physics->box2d_ms();
        double frames_ms = 0;
        int most_bodies = 0, pictures_made = 0;
        const RenderSystem* render = engine.system<RenderSystem>();
        std::vector<double> each, each_box2d;
        each.reserve(kTimedFrames);
        each_box2d.reserve(kTimedFrames);
        perf_control("enable");
        for (auto _ : state) {
            const double box2d_then = physics->box2d_ms();
            const auto t0 = std::chrono::steady_clock::now();
            engine.frame(1.0f / 60.0f);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            frames_ms += ms;
            each.push_back(ms);
            each_box2d.push_back(physics->box2d_ms() - box2d_then);
            most_bodies = std::max(most_bodies, physics->body_count());
            if (draw && render != nullptr) pictures_made += render->last_frame().pictures_made;
        }
        perf_control("disable");
        // The typical frame beside the typical step: the frames around the busiest moment
        // include the win, whose save waits for the disk, which a sum counts in full.
        std::sort(each_box2d.begin(), each_box2d.end());
        // The frames' own spread: the median frame and the 99th percentile of the run.
        std::sort(each.begin(), each.end());
        if (!each.empty()) {
            state.counters["frame_median_ms"] = each[each.size() / 2];
            state.counters["frame_p99_ms"] =
                each[std::min(each.size() - 1, each.size() * 99 / 100)];
        }
        const double box2d = (physics->box2d_ms() - box2d_before) / state.iterations();
        state.counters["bodies"] = most_bodies;
        state.counters["grains"] = live_grains(engine);
        state.counters["components"] = static_cast<double>(
            std::count_if(engine.live_components().begin(), engine.live_components().end(),
                          [](const Component* c) { return c != nullptr; }));
        state.counters["box2d_ms"] = box2d;
        // Pictures the timed frames drew for the first time (a one-off cost in a frame).
        if (draw) state.counters["pictures_made"] = pictures_made;
        if (!draw && box2d > 0) {
            state.counters["engine_over_box2d"] = frames_ms / state.iterations() / box2d;
            const double typical_box2d = each_box2d[each_box2d.size() / 2];
            if (typical_box2d > 0)
                state.counters["median_over_box2d"] = each[each.size() / 2] / typical_box2d;
        }
    }
    fs::remove_all(dir);
}

// What a pouring pipe pays for each grain: the grain made from its template ("dp") and woken,
// a hundred at a time, the hundred taken away again in an untimed frame. Per grain: the time
// over `items_per_second`'s inverse.
void BM_GrainFromTemplate(benchmark::State& state) {
    log::set_echo(false);
    const fs::path dir =
        fs::temp_directory_path() / ("brimwell-bench-grain-" + std::to_string(getpid()));
    fs::create_directories(dir);
    game_registry().reset_values();
    {
        App app(game_registry(), options_for(dir, false));
        if (!app.start("Lv1")) {
            state.SkipWithError("cannot start Lv1");
            return;
        }
        Engine& engine = app.engine();
        engine.frame(1.0f / 60.0f);
        constexpr int kBatch = 100;
        std::vector<GameObject*> grains;
        for (auto _ : state) {
            grains.clear();
            for (int i = 0; i < kBatch; ++i)
                grains.push_back(engine.instantiate("dp"));
            state.PauseTiming();
            for (GameObject* g : grains) {
                if (g != nullptr) engine.destroy(*g);
            }
            engine.frame(1.0f / 60.0f);
            state.ResumeTiming();
            if (std::find(grains.begin(), grains.end(), nullptr) != grains.end()) {
                state.SkipWithError("the grain template did not build");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * kBatch);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_GrainFromTemplate)->Unit(benchmark::kMicrosecond);

// Two benchmarks per level solution, registered before the run.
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
        for (const bool draw : {false, true}) {
            const std::string name =
                std::string("BM_LevelFrame/") + (draw ? "drawn/" : "undrawn/") + f.stem().string();
            benchmark::RegisterBenchmark(
                name.c_str(), [f, draw](benchmark::State& s) { level_frame(s, f, draw); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(kTimedFrames);
        }
    }
    return true;
}();

}  // namespace
}  // namespace brimwell
