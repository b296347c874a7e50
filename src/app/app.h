// The program as a player runs it: the settings, the preference store, the log file, the
// component registry and one engine, restarted at the start-up scene by `start`. The window
// loop and the headless scenario runner both drive an App.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/render/overlay_stack.h"
#include "platform/settings/settings.h"

namespace brimwell {

class AudioOutput;
namespace adsdk {
class HouseAds;
class ScriptedAds;
}  // namespace adsdk
class DesktopHost;
class FrameMeter;
class HostActivity;
class PrefStore;
class Registry;
class RenderSystem;
class Services;
namespace net {
class HttpClient;
}

// The scene the program opens on.
inline constexpr std::string_view kStartupScene = "start";

struct AppOptions {
    std::filesystem::path data_dir;
    std::filesystem::path prefs_file;     // empty: the per-user default
    std::filesystem::path settings_file;  // empty: the per-user default
    std::uint32_t seed = 0;
    bool headless = true;
    bool fullscreen = false;
    // Headless runs draw only for the runner's `shot`; true draws every frame, as a window
    // does (the level benchmark measures that).
    bool draw_every_frame = false;
    // One line of frame timings a frame is written here ("" none); see FrameMeter.
    std::filesystem::path stats_file;
    // The host activity the game's host calls reach, kept alive by the caller (a test's JNI
    // host); null: the platform's own, the desktop host (or, on Android, the app's activity).
    HostActivity* host = nullptr;
};

class App {
  public:
    App(const Registry& registry, AppOptions options, Services* services = nullptr);
    ~App();

    // A fresh engine on `scene` (the start-up scene when empty), as when the program starts.
    // False, with a log line, when the scene cannot be loaded.
    bool start(std::string_view scene = {});

    Engine& engine() { return *engine_; }
    // The picture: the window, or the off-screen target when headless; nullptr when SDL
    // could not make it (the game then runs without a picture).
    RenderSystem* picture() { return picture_.get(); }
    // The frame-time figures (the window's F3 read-out, --stats); nullptr headless without
    // --stats.
    FrameMeter* frame_meter() { return meter_.get(); }
    Settings& settings() { return settings_; }
    PrefStore& prefs() { return *prefs_; }
    // The desktop host when it is the one the game's host calls reach (its file beside the
    // preference store); null when another host stands behind the game.
    DesktopHost* desktop_host() { return host_.get(); }
    const Registry& registry() const { return registry_; }
    const AppOptions& options() const { return options_; }
    // The desktop's house ad networks, the ones the game uses unless a test swapped them.
    adsdk::HouseAds& house_ads() { return *house_ads_; }
    // Puts scripted ad networks in place of the house ones (made on first use) and returns them.
    adsdk::ScriptedAds& use_scripted_ads();

  private:
    // Puts the host the game's calls reach behind them (see AppOptions::host).
    void install_host();
    void make_engine();
    // Reads the player's choices from their file beside the saves and puts them in force.
    void load_player_options();

    const Registry& registry_;
    AppOptions options_;
    Services* services_;
    Settings settings_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<DesktopHost> host_;
    std::unique_ptr<adsdk::HouseAds> house_ads_;
    std::unique_ptr<adsdk::ScriptedAds> scripted_ads_;
    // Above the picture: the house ads, and the desktop host's screens over them.
    OverlayStack overlays_;
    std::unique_ptr<net::HttpClient> http_;
    std::unique_ptr<HostActivity> app_host_;  // the Android app's activity, through JNI
    std::unique_ptr<RenderSystem> picture_;
    std::unique_ptr<AudioOutput> sound_;  // null headless and without an audio device
    std::unique_ptr<FrameMeter> meter_;
    std::unique_ptr<Engine> engine_;
};

// The program's version, "0.1.0".
const char* version();

// The data folder: `--data` when given, else the installed data relative to the program
// (<prefix>/share/brimwell/data), else the data beside the program (the build tree); empty when
// none is found.
std::filesystem::path find_data_dir(const std::filesystem::path& given);
// What is wrong with a data folder the game cannot run on (none found, no scenes in it).
std::optional<std::string> data_dir_problem(const std::filesystem::path& data_dir);

}  // namespace brimwell
