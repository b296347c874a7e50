// A canvas that records what the widgets draw, a script with operations for buttons to call,
// and a fixture with an engine over a data folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"
#include "platform/render/canvas.h"
#include "platform/render/drawable.h"
#include "platform/ui/register.h"
#include "platform/ui/widget.h"
#include "support/temp_folder.h"

namespace brimwell::ui_testing {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

struct Drawn {
    bool text = false;
    std::string what;  // the sprite's name or the text
    Placement at;
    Vec2 size;         // sprites
    float height = 0;  // texts
    Color color;
    TextAlign align = TextAlign::Center;
};

class RecordingCanvas : public Canvas {
  public:
    std::vector<Drawn> drawn;
    std::map<std::string, Vec2, std::less<>> sizes;  // the catalogue's own sizes

    void sprite(std::string_view name, const Placement& at, Vec2 size, Color tint) override {
        drawn.push_back({false, std::string(name), at, size, 0, tint, TextAlign::Center});
    }
    Vec2 sprite_size(std::string_view name) const override {
        auto it = sizes.find(name);
        return it == sizes.end() ? Vec2{} : it->second;
    }
    void text(std::string_view text, const Placement& at, float height, Color color,
              TextAlign align) override {
        drawn.push_back({true, std::string(text), at, {}, height, color, align});
    }
    Vec2 measure_text(std::string_view text, float height) const override {
        return {height * 0.5f * static_cast<float>(text.size()), height};
    }
    void polyline(const std::vector<Vec3>&, float, Color) override {}

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& d : drawn)
            out.push_back(d.what);
        return out;
    }
};

// A level controller's operations, as the pause and rating buttons call them.
class Menu : public Component {
  public:
    int pauses = 0;
    std::vector<std::string> picked;
    void pause() { ++pauses; }
    void pick(GameObject& button) { picked.push_back(button.name()); }
};

inline const Registry& registry() {
    static const Registry r = [] {
        Registry reg;
        register_ui_components(reg);
        reg.add<Menu>("Menu").op("pause", &Menu::pause).op("pick", &Menu::pick);
        return reg;
    }();
    return r;
}

inline void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The folders a data folder holds, made in `dir`.
inline fs::path with_data_folders(const fs::path& dir) {
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    return dir;
}

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override { log::set_echo(false); }

    GameObject& object(std::string name, GameObject* parent = nullptr) {
        return engine.create_object(std::move(name), parent);
    }
    // "UI Root" at the top of the scene, made on first use.
    GameObject& ui_root() {
        if (GameObject* r = engine.find_any(kUiRootName)) return *r;
        return object(kUiRootName);
    }

    // Draws the UI as the render system does: every active, enabled drawable beneath
    // "UI Root", in the order of their draw keys (lower layer, farther z, lower order), ties
    // in scene order.
    void draw_ui(Canvas& canvas) {
        std::vector<Drawable*> list;
        const std::function<void(GameObject&, bool)> walk = [&](GameObject& o, bool in_ui) {
            if (!o.active_self()) return;
            in_ui = in_ui || o.name() == kUiRootName;
            for (const auto& c : o.components()) {
                auto* d = dynamic_cast<Drawable*>(c.get());
                if (in_ui && d != nullptr && c->is_active_and_enabled()) list.push_back(d);
            }
            for (const auto& child : o.children())
                walk(*child, in_ui);
        };
        for (const auto& r : engine.roots())
            walk(*r, false);
        std::stable_sort(list.begin(), list.end(), [](Drawable* a, Drawable* b) {
            const DrawKey ka = a->draw_key(), kb = b->draw_key();
            if (ka.layer != kb.layer) return ka.layer < kb.layer;
            if (ka.z != kb.z) return ka.z > kb.z;
            return ka.order < kb.order;
        });
        for (Drawable* d : list)
            d->draw(canvas);
    }

    testing::TempFolder folder{"ui"};
    fs::path dir = with_data_folders(folder.path());
    Engine engine{EngineConfig{dir, &registry()}};
};

}  // namespace brimwell::ui_testing
