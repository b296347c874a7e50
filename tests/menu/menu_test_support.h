// A fixture for the menu's scripts: an engine over a data folder of its own (the level scenes a
// click may load are written there as empty scenes), a fresh in-memory preference store, and the
// registry of the UI, render, physics, ad and menu components.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ads/register.h"
#include "menu/home.h"
#include "menu/level_select.h"
#include "menu/register.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"
#include "platform/physics/register.h"
#include "platform/render/register.h"
#include "platform/store/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/register.h"
#include "progress/register.h"
#include "support/temp_folder.h"

namespace brimwell::menu_testing {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

inline const Registry& registry() {
    static const Registry r = [] {
        Registry reg;
        register_physics_components(reg);
        register_render_components(reg);
        register_ui_components(reg);
        register_ads_components(reg);
        register_progress_values(reg);
        register_menu_components(reg);
        return reg;
    }();
    return r;
}

// The folders a data folder holds, made in `dir`.
inline fs::path with_data_folders(const fs::path& dir) {
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    return dir;
}

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_echo(false);
        registry().reset_values();
        prefs::install(store.get());
    }
    void TearDown() override {
        prefs::install(nullptr);
        registry().reset_values();
    }

    // An empty scene the game could load.
    void add_scene(const std::string& name) {
        std::ofstream(dir / "scenes" / (name + ".json")) << R"({ "objects": [] })";
    }
    void frame() { engine.frame(kFrame); }

    // A level button as the level pages hold it: a button object named prefix + level, with
    // the mode's script set to that level.
    template <class Script>
    Script& level_button(std::int32_t n) {
        GameObject& o = engine.create_object(std::string(Script::kMode.prefix) + std::to_string(n));
        o.add_component<UiButton>().normal_sprite = "lock";
        auto& s = o.add_component<Script>();
        s.level_no = n;
        return s;
    }
    std::string sprite_of(const std::string& name) {
        GameObject* o = engine.find_any(name);
        return o == nullptr ? "(none)" : o->require<UiButton>().normal_sprite;
    }

    std::unique_ptr<PrefStore> store = PrefStore::open_in_memory();
    testing::TempFolder folder{"menu"};
    fs::path dir = with_data_folders(folder.path());
    Engine engine{EngineConfig{dir, &registry()}};
};

}  // namespace brimwell::menu_testing
