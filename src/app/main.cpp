// Brimwell: flags, then the headless scenario runner, the data check, or the game.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "app/app.h"
#include "app/data_check.h"
#include "app/game.h"
#include "app/runner.h"
#include "app/window_loop.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_data.h"
#include "platform/engine/services.h"
#include "platform/log/log.h"
#include "platform/render/render_system.h"
#include "progress/play_modes.h"
#ifdef __ANDROID__
// SDL's Android activity starts the game by calling SDL_main, which this header makes of main.
#include <SDL_main.h>
#endif

namespace brimwell {
const char* version();
}

namespace {

using namespace brimwell;

// Exit 0 when all the data loads cleanly, 2 when anything is wrong with it (as a headless run
// exits on bad data), each problem a line on stderr.
int run_check_data(const std::filesystem::path& data_dir) {
    const DataCheckResult r = check_data(data_dir, game_registry());
    for (const auto& p : r.problems)
        std::cerr << p << "\n";
    if (!r.problems.empty()) {
        std::cerr << "check-data: " << r.problems.size() << " problem(s) in " << data_dir.string()
                  << (r.sprite_names_checked
                          ? ""
                          : "; sprite names were not looked up, as the catalogue did not load")
                  << "\n";
        return 2;
    }
    std::cout << "check-data: " << r.scenes << " scene(s), " << r.templates << " template(s) and "
              << r.sprites << " sprite(s) in " << data_dir.string() << " load cleanly\n";
    return 0;
}

// A scenario, headless or in the window (which then draws every frame it runs).
int run_script(App& app, const std::string& script) {
    std::ifstream in(script);
    if (!in) {
        std::cerr << "brimwell: cannot read scenario " << script << "\n";
        return 2;
    }
    return run_scenario(app, in, script, std::cout, std::cerr);
}

int run_headless(App& app, const std::string& scene, int frames) {
    if (!app.start(scene)) return 2;
    for (int i = 0; i < frames && !app.engine().quit_requested(); ++i) {
        app.engine().frame(1.0f / 60.0f);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Brimwell: pour sugar, draw lines, fill the cups."};
    std::string data, prefs_file, settings_file, script, stats_file;
    std::string scene;
    std::int32_t level_no = 0, mode = 0;
    std::uint32_t seed = 0;
    bool headless = false, check = false, fullscreen = false;
    cli.set_version_flag("--version", std::string("brimwell ") + version());
    cli.add_option("--data", data, "Data folder (scenes/, prefabs/, sprites.json)");
    cli.add_option("--prefs", prefs_file, "Preference store file (default: per-user data folder)");
    cli.add_option("--settings", settings_file, "Settings file (default: per-user config folder)");
    cli.add_option("--seed", seed, "Seed of the random generator");
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_option("--script", script, "Run a scenario file (headless, or in the window)");
    cli.add_option("--stats", stats_file, "Write one line of frame timings a frame to FILE");
    cli.add_flag("--check-data", check, "Load every scene and template and report every problem");
    cli.add_flag("--fullscreen", fullscreen, "Start full-screen");
    cli.add_option("--level", level_no, "Start level N of the mode (mode 1 unless --mode)");
    cli.add_option("--mode", mode, "The mode of --level or --scene: 1 and 2 free, 3 timed, 4 sugar")
        ->check(CLI::Range(1, 4));
    cli.add_option("--scene", scene, "Start at this scene (a level scene plays as its level)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // A usage error: what was wrong and how to ask for the flags, with the usual code 2.
        std::cerr << "brimwell: " << e.what() << "\n"
                  << "Usage: brimwell [OPTIONS]   (brimwell --help lists the flags)\n";
        return 2;
    }

    const auto data_dir = find_data_dir(data);
    if (const auto problem = data_dir_problem(data_dir)) {
        std::cerr << "brimwell: " << *problem << "\n";
        return 2;
    }
    if (check) return run_check_data(data_dir);

    // A level chosen on the command line plays as if picked in its mode's level select.
    if (level_no != 0 || mode != 0) {
        if (mode == 0) mode = 1;
        if (level_no == 0) level_no = level_of_scene(mode, scene);
        if (level_no < 1 || level_no > last_level(mode)) {
            std::cerr << "brimwell: mode " << mode << " has no level "
                      << (scene.empty() ? std::to_string(level_no) : scene) << " (levels 1 to "
                      << last_level(mode) << ")\n";
            return 2;
        }
        if (scene.empty()) scene = level_scene_name(mode, level_no);
        choose_level(mode, level_no);
    }

    AppOptions options;
    options.data_dir = data_dir;
    options.prefs_file = prefs_file;
    options.settings_file = settings_file;
    options.seed = seed;
    options.headless = headless;
    options.stats_file = stats_file;
    options.fullscreen = fullscreen;
    if (!options.headless) {
        // The desktop opens addresses with xdg-open and keeps the screen awake through SDL.
        static DesktopServices desktop;
        App app(game_registry(), options, &desktop);
        if (app.picture() == nullptr || !app.picture()->has_window()) {
            std::cerr << "brimwell: cannot open the game window: " << log::last_line() << "\n";
            return 1;
        }
        if (!script.empty()) return run_script(app, script);
        if (!app.start(scene)) return 2;
        return run_window_loop(app, *app.picture());
    }
    App app(game_registry(), options);

    if (!script.empty()) return run_script(app, script);
    return run_headless(app, scene, 300);
}
