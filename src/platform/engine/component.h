// Components are what objects carry: scripts with behaviour, and the engine's own parts
// (colliders, renderers, widgets). The engine calls the protected hooks through its own
// non-virtual functions, in the order of the frame, and catches what they throw.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

namespace brimwell {

class Engine;
class GameObject;
class Transform;
struct TypeInfo;

// A solid contact, as delivered to both objects after the physics step.
struct Collision {
    GameObject* other = nullptr;
    float point_x = 0, point_y = 0;
};

class Component {
  public:
    virtual ~Component() = default;

    GameObject& game_object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    // A disabled component keeps its place but gets no frame calls.
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled, and its object active in the hierarchy and not destroyed.
    bool is_active_and_enabled() const;

    // The name the component is registered under ("cup_manager"), or "" when unregistered.
    std::string_view type_name() const;
    // The registered type, or nullptr when unregistered; one pointer stands for one type.
    const TypeInfo* type() const { return type_; }

    // Timed sequences. Starting one by name adds a run and goes at once up to its first wait;
    // stopping by name ends every run of that name started by this component.
    void start_routine(std::string name, Routine routine);
    void stop_routines(std::string_view name);
    // Number of runs of that name still going (for tests and the scenario runner).
    int running_routines(std::string_view name) const;

  protected:
    // Called once, when the object is first active (before on_enable).
    virtual void awake() {}
    virtual void on_enable() {}
    // Called once, before the first update, in the frame after the component woke.
    virtual void start() {}
    // The base versions only note that the type has none of its own, so that the frame's passes
    // skip it from then on (most components, the grains' among them, have neither).
    virtual void update() { lacks_update_ = true; }
    // The GUI pass, after updates and timed sequences, every frame.
    virtual void on_gui() { lacks_gui_ = true; }
    virtual void on_disable() {}
    virtual void on_destroy() {}
    // Another object's collider entered a trigger area of this object, or this object's
    // collider entered another's trigger area.
    virtual void on_trigger_enter(GameObject& /*other*/) {}
    virtual void on_collision_enter(const Collision& /*contact*/) {}
    // The pointer pressed on this object's collider, is held (every frame, also outside it),
    // and released.
    virtual void on_mouse_down() {}
    virtual void on_mouse_drag() {}
    virtual void on_mouse_up() {}

  private:
    friend class Engine;
    friend class GameObject;
    friend class SceneData;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabled_called_ = false;  // on_enable was called and on_disable not yet
    bool finished_ = false;        // on_destroy was called
    bool lacks_update_ = false;    // update is the base's do-nothing one
    bool lacks_gui_ = false;       // on_gui is the base's do-nothing one
    static constexpr std::size_t kUnregistered = static_cast<std::size_t>(-1);
    std::size_t index_ = kUnregistered;  // slot in the engine's list of live components
};

// Scripts are components with behaviour; the name says what a data file means by them.
using Script = Component;

}  // namespace brimwell
