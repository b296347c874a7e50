// Components, a registry and a fixture shared by the engine's tests. The Recorder writes every
// hook call into one shared list, so that a test reads the order the engine made them in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/system.h"
#include "platform/log/log.h"

namespace brimwell::testing {

// Every hook call of every Recorder, as "label:hook", in the order the engine made them.
inline std::vector<std::string> calls;

inline int count_calls(std::string_view entry) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), entry));
}

class Recorder : public Component {
  public:
    explicit Recorder(std::string label_ = "?") : label(std::move(label_)) {}

    std::string label;
    // The hook that throws (after it is recorded), and work to do in a hook after recording it.
    std::string throw_in;
    std::map<std::string, std::function<void(Recorder&)>> then;

  protected:
    void awake() override { note("awake"); }
    void on_enable() override { note("on_enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void on_gui() override { note("on_gui"); }
    void on_disable() override { note("on_disable"); }
    void on_destroy() override { note("on_destroy"); }

  private:
    void note(const std::string& hook) {
        calls.push_back(label + ":" + hook);
        if (throw_in == hook) throw std::runtime_error("boom in " + label + ":" + hook);
        auto it = then.find(hook);
        if (it == then.end()) return;
        const auto work = it->second;  // the work may change `then`
        work(*this);
    }
};

enum class Mode { Slow, Fast, Wild };

// A field of every kind the data files can set.
class Fields : public Component {
  public:
    std::int32_t count = 0;
    float speed = 0;
    bool on = false;
    std::string title;
    Color tint;
    Color tint_list;
    Vec2 offset;
    Vec3 point;
    Handle<GameObject> target;
    Handle<Recorder> recorder;
    TemplateRef spawn;
    Mode mode = Mode::Slow;
    std::vector<std::int32_t> ints;
    std::vector<float> floats;
    std::vector<std::string> names;
    std::vector<Handle<GameObject>> targets;
};

// Public operations, as buttons call them.
class Ops : public Component {
  public:
    int resets = 0;
    std::vector<std::string> pressed;
    void reset() { ++resets; }
    void press(GameObject& button) { pressed.push_back(button.name()); }
    void fail() { throw std::runtime_error("ops failed"); }
};

inline Registry make_registry() {
    Registry r;
    r.add<Recorder>("Recorder").field("label", &Recorder::label);
    r.add<Fields>("Fields")
        .field("count", &Fields::count)
        .field("speed", &Fields::speed)
        .field("on", &Fields::on)
        .field("title", &Fields::title)
        .field("tint", &Fields::tint)
        .field("tint_list", &Fields::tint_list)
        .field("offset", &Fields::offset)
        .field("point", &Fields::point)
        .field("target", &Fields::target)
        .field("recorder", &Fields::recorder, "Recorder")
        .field("spawn", &Fields::spawn)
        .enum_field("mode", &Fields::mode, {"slow", "fast", "wild"})
        .field("ints", &Fields::ints)
        .field("floats", &Fields::floats)
        .field("names", &Fields::names)
        .field("targets", &Fields::targets);
    r.add<Ops>("Ops").op("reset", &Ops::reset).op("press", &Ops::press).op("fail", &Ops::fail);
    return r;
}

inline const Registry& registry() {
    static const Registry r = make_registry();
    return r;
}

inline std::filesystem::path fixtures(std::string_view name) {
    return std::filesystem::path(BRIMWELL_SOURCE_DIR) / "tests" / "fixtures" / name;
}

// Counts the frame loop's calls into a system.
struct CountingSystem : EngineSystem {
    int physics_steps = 0;
    float last_step = 0;
    int renders = 0;
    int scene_loads = 0;
    void physics_step(Engine&, float dt) override {
        ++physics_steps;
        last_step = dt;
    }
    void render(Engine&) override { ++renders; }
    void scene_loaded(Engine&) override { ++scene_loads; }
};

constexpr float kFrame = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        calls.clear();
        log::set_echo(false);
    }

    // A new active object carrying a Recorder with that label.
    Recorder& with_recorder(std::string name, GameObject* parent = nullptr) {
        GameObject& o = engine.create_object(name, parent);
        return o.add_component<Recorder>(std::move(name));
    }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            engine.frame(dt);
    }

    Engine engine{EngineConfig{fixtures("engine"), &registry()}};
};

}  // namespace brimwell::testing
