// A scene object: a name, a tag, an active flag, a placement, components and children.
// Objects are owned by their parent (or by the engine's scene when they have none); everything
// else refers to them through handles.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component_cast.h"
#include "platform/engine/handle.h"
#include "platform/engine/transform.h"

namespace brimwell {

class Component;
class Engine;

class GameObject : public std::enable_shared_from_this<GameObject> {
  public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }

    // The object's own flag, and whether it and every parent are active (only then do its
    // scripts run and can finds see it).
    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    // Shows or hides the object and its children; enable and disable calls follow at once,
    // and the timed sequences of scripts that stop running end.
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    // Moves the object under `parent` (nullptr: to the scene's top level). With `keep_world`
    // its world placement stays as it was; otherwise its local placement does.
    void set_parent(GameObject* parent, bool keep_world = true);
    // The direct child of that name, active or not, or nullptr.
    GameObject* child(std::string_view name) const;
    // A descendant by a path of names relative to this object ("rate_us/rate/1"), active or not.
    GameObject* find_path(std::string_view path) const;
    // The path of names from the top of the scene ("UI Root/pause_panel/replay").
    std::string path() const;

    // Components, in the order they were added.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* get_component() const {
        for (const auto& c : components_) {
            if (auto* t = component_cast<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    Handle<T> get_handle() const {
        for (const auto& c : components_) {
            if (auto* t = component_cast<T>(c.get())) return Handle<T>(std::shared_ptr<T>(c, t));
        }
        return {};
    }
    // The component of type T; throws MissingObject when the object has none, which ends the
    // script call that needed it.
    template <class T>
    T& require() const {
        if (T* t = get_component<T>()) return *t;
        throw MissingObject(name_ + " lacks a component the game needs");
    }
    // The first component registered under `type_name`, or nullptr.
    Component* get_component(std::string_view type_name) const;
    // Adds a component made in code. It wakes at once when the object is active.
    template <class T, class... Args>
    T& add_component(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(c, true);
        return ref;
    }
    // Adds a component made elsewhere (the data loader); `wake` false leaves the awake and
    // enable calls to the caller.
    void attach(std::shared_ptr<Component> component, bool wake);

    Engine& engine() const { return engine_; }
    Handle<GameObject> handle() { return Handle<GameObject>(shared_from_this()); }

    // Marked for destruction at the end of the frame: it no longer takes part in anything.
    bool is_destroyed() const { return destroyed_; }
    // Kept when the engine loads another scene (only for objects at the top level).
    bool survives_scene_load() const { return survives_; }

  private:
    friend class Engine;
    friend class SceneData;
    friend class Transform;
    void mark_placement_changed();

    Engine& engine_;
    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool destroyed_ = false;
    bool survives_ = false;
    bool woken_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

// A handle to the object, or an empty handle for nullptr: what a script keeps of an object it
// may or may not have found.
inline Handle<GameObject> handle_of(GameObject* object) {
    return object != nullptr ? object->handle() : Handle<GameObject>();
}

}  // namespace brimwell
