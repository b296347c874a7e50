#include "app/app.h"

#include "app/frame_meter.h"
#include "app/game.h"
#include "app/http_poll.h"

#include <unistd.h>

#include "platform/adsdk/ad_pump.h"
#include "platform/adsdk/house_ads.h"
#include "platform/adsdk/scripted_ads.h"
#include "platform/audio/audio.h"
#include "platform/engine/registry.h"
#include "platform/host/desktop_host.h"
#include "platform/host/device_details.h"
#ifdef __ANDROID__
#include <SDL_system.h>

#include "platform/host/jni_host.h"
#endif
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/physics/physics_world.h"
#include "platform/render/animation_system.h"
#include "platform/render/render_system.h"
#include "platform/settings/player_options.h"
#include "platform/store/pref_store.h"

namespace brimwell {

App::App(const Registry& registry, AppOptions options, Services* services)
    : registry_(registry), options_(std::move(options)), services_(services) {
    if (options_.prefs_file.empty()) options_.prefs_file = default_prefs_path();
    if (options_.settings_file.empty()) options_.settings_file = default_settings_path();
    // The log lives beside the saves.
    log::open_file(options_.prefs_file.parent_path() / "brimwell.log");
    settings_ = Settings::load(options_.settings_file);
    settings::install(&settings_);
    prefs_ = PrefStore::open(options_.prefs_file);
    prefs::install(prefs_.get());
    install_host();
    // What the ad engine tells the ad service about this machine; the identifier is the
    // desktop host's (behind another host there is none, and the reading stops there).
    host::DeviceSources device;
    device.version = version();
    if (host_) device.records = &host_->records();
    host::set_device_sources(std::move(device));
    // The ad service's requests go through one client, polled once a frame.
    net::HttpClient::Options http;
    http.ca_file = settings_.ad_service.ca_file;
    http_ = std::make_unique<net::HttpClient>(std::move(http));
    net::set_http_client(http_.get());
    RenderConfig picture;
    picture.window = !options_.headless;
    // Headless runs draw only for the runner's `shot`.
    picture.draw_every_frame = !options_.headless || options_.draw_every_frame;
    picture.fullscreen = options_.fullscreen;
    picture.data_dir = options_.data_dir;
    if (auto font = settings_.get("render.font")) picture.font_path = *font;
    // The desktop's ad networks serve house ads once their settings are filled in.
    house_ads_ = std::make_unique<adsdk::HouseAds>(options_.data_dir);
    adsdk::install(house_ads_.get());
    if (house_ads_->overlay() != nullptr) overlays_.add(house_ads_->overlay());
    if (host_) overlays_.add(&host_->overlay());
    picture_ = RenderSystem::create(picture);
    if (picture_) picture_->set_overlay(&overlays_);
    // Sound only where a player hears it: never in headless runs.
    if (!options_.headless) {
        sound_ = AudioOutput::open();
        audio::install(sound_.get());
    }
    load_player_options();
    // A window always measures its frames (F3 shows them); headless runs only for --stats.
    if (!options_.headless || !options_.stats_file.empty()) {
        meter_ = std::make_unique<FrameMeter>(options_.stats_file, picture_.get(), registry_);
        if (picture_) picture_->set_readout(meter_.get());
    }
    make_engine();
}

App::~App() {
    engine_.reset();
    if (picture_) picture_->set_readout(nullptr);
    meter_.reset();
    audio::install(nullptr);
    sound_.reset();
    picture_.reset();
    adsdk::install(nullptr);
    net::set_http_client(nullptr);
    http_.reset();
    host::set_device_sources({});
    host::install(nullptr);
    prefs::install(nullptr);
    settings::install(nullptr);
}

void App::install_host() {
    if (options_.host != nullptr) {
        host::install(options_.host);
        return;
    }
#ifdef __ANDROID__
    // The app's own activity, through the JVM that SDL's activity runs the game in; the game's
    // thread is SDL's, which the JVM knows already.
    JavaVM* vm = nullptr;
    if (auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); env != nullptr)
        env->GetJavaVM(&vm);
    try {
        app_host_ = std::make_unique<JniHost>(vm);
        host::install(app_host_.get());
    } catch (const HostError& e) {
        // The game still runs; its host calls then answer as a platform without a host.
        log::write(std::string("Error ") + e.what());
        host::install(nullptr);
    }
#else
    // The desktop stands in for the phone's host activity, headless runs too; its file lies
    // beside the store, so every --prefs file has a host of its own.
    DesktopHostConfig host;
    host.player_name = [this] { return settings_.host.player_name; };
    host.failing = [this] { return settings_.host.fail; };
    host_ = std::make_unique<DesktopHost>(HostRecords::open(host_file_beside(options_.prefs_file)),
                                          std::move(host));
    host::install(host_.get());
#endif
}

void App::make_engine() {
    engine_.reset();
    EngineConfig config;
    config.data_dir = options_.data_dir;
    config.registry = &registry_;
    config.seed = options_.seed;
    config.services = services_;
    engine_ = std::make_unique<Engine>(std::move(config));
    // The order of their turns within a frame: the ad networks' answers, input, the HTTP
    // transfers, physics, animations, the picture.
    engine_->add_system(std::make_unique<adsdk::AdPump>());
    engine_->add_system(std::make_unique<Input>());
    engine_->add_system(std::make_unique<HttpPoll>());
    engine_->add_system(std::make_unique<PhysicsWorld>(game_physics()));
    engine_->add_system(std::make_unique<AnimationSystem>());
    if (picture_) engine_->attach_system(*picture_);
    if (sound_) engine_->attach_system(*sound_);
    // Last, so that its calls fall between the frame's phases.
    if (meter_) engine_->attach_system(*meter_);
}

void App::load_player_options() {
    const auto file = options_file_beside(options_.prefs_file);
    const PlayerOptions options = PlayerOptions::load(file);
    player_options::install(options, file);
    audio::apply(options.sound, options.volume);
}

adsdk::ScriptedAds& App::use_scripted_ads() {
    if (!scripted_ads_) scripted_ads_ = std::make_unique<adsdk::ScriptedAds>();
    adsdk::install(scripted_ads_.get());
    return *scripted_ads_;
}

bool App::start(std::string_view scene) {
    load_player_options();
    make_engine();
    const std::string_view name = scene.empty() ? kStartupScene : scene;
    if (host_) host_->app_started(name == kStartupScene);
    return engine_->load_scene_now(name);
}

std::filesystem::path find_data_dir(const std::filesystem::path& given) {
    if (!given.empty()) return given;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // Installed: <prefix>/bin/brimwell beside <prefix>/share/brimwell/data, wherever the prefix
    // was moved. In the build tree: the data linked beside the program.
    const auto bin = exe.parent_path();
    for (const auto& candidate :
         {(bin / BRIMWELL_DATA_FROM_BIN).lexically_normal(), bin / "data"}) {
        if (std::filesystem::is_directory(candidate / "scenes", ec)) return candidate;
    }
    return {};
}

std::optional<std::string> data_dir_problem(const std::filesystem::path& data_dir) {
    if (data_dir.empty()) {
        return "no game data beside the program or in its installed folder "
               "(" BRIMWELL_DATA_FROM_BIN "); give one with --data DIR";
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(data_dir / "scenes", ec)) {
        if (entry.path().extension() == ".json") return std::nullopt;
    }
    return "the data folder " + data_dir.string() + " holds no scenes (scenes/*.json)";
}

}  // namespace brimwell
