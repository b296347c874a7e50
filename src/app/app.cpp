#include "app/app.h"

#include "app/game.h"

#include <unistd.h>

#include "platform/adsdk/ad_pump.h"
#include "platform/adsdk/house_ads.h"
#include "platform/adsdk/scripted_ads.h"
#include "platform/engine/registry.h"
#include "platform/host/desktop_host.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/render/animation_system.h"
#include "platform/render/render_system.h"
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
    // The desktop stands in for the phone's host activity, headless runs too; its file lies
    // beside the store, so every --prefs file has a host of its own.
    DesktopHostConfig host;
    host.player_name = [this] { return settings_.host.player_name; };
    host.failing = [this] { return settings_.host.fail; };
    host_ = std::make_unique<DesktopHost>(HostRecords::open(host_file_beside(options_.prefs_file)),
                                          std::move(host));
    host::install(host_.get());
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
    overlays_.add(&host_->overlay());
    picture_ = RenderSystem::create(picture);
    if (picture_) picture_->set_overlay(&overlays_);
    make_engine();
}

App::~App() {
    engine_.reset();
    picture_.reset();
    adsdk::install(nullptr);
    host::install(nullptr);
    prefs::install(nullptr);
    settings::install(nullptr);
}

void App::make_engine() {
    engine_.reset();
    EngineConfig config;
    config.data_dir = options_.data_dir;
    config.registry = &registry_;
    config.seed = options_.seed;
    config.services = services_;
    engine_ = std::make_unique<Engine>(std::move(config));
    // The order of their turns within a frame: input, physics, animations, the picture.
    engine_->add_system(std::make_unique<adsdk::AdPump>());
    engine_->add_system(std::make_unique<Input>());
    engine_->add_system(std::make_unique<PhysicsWorld>(game_physics()));
    engine_->add_system(std::make_unique<AnimationSystem>());
    if (picture_) engine_->attach_system(*picture_);
}

adsdk::ScriptedAds& App::use_scripted_ads() {
    if (!scripted_ads_) scripted_ads_ = std::make_unique<adsdk::ScriptedAds>();
    adsdk::install(scripted_ads_.get());
    return *scripted_ads_;
}

bool App::start(std::string_view scene) {
    make_engine();
    const std::string_view name = scene.empty() ? kStartupScene : scene;
    host_->app_started(name == kStartupScene);
    return engine_->load_scene_now(name);
}

std::filesystem::path find_data_dir(const std::filesystem::path& given) {
    if (!given.empty()) return given;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = exe.parent_path() / "data";
        if (std::filesystem::is_directory(beside / "scenes", ec)) return beside;
    }
    return BRIMWELL_INSTALLED_DATA;
}

}  // namespace brimwell
