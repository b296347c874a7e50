/*
 * Keeps the scene tree linked as objects are shown, moved and given components. Ownership runs
 * down through the shared pointers in children_, or the engine's roots_ at the top, while parent_
 * is a bare pointer back up. Changes that can alter whether an object is active are passed to the
 * engine along with its earlier state, which has to be read before the change. Components come in
 * through attach, which links them and, when asked, lists and wakes them.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"

namespace brimwell {

bool handle_target_alive(const GameObject* object) {
    return !object->is_destroyed();
}
bool handle_target_alive(const Component* component) {
    return !component->game_object().is_destroyed();
}
std::string handle_target_name(const GameObject* object) {
    return "\"" + object->path() + "\" in scene \"" + object->engine().scene_name() + "\"";
}
std::string handle_target_name(const Component* component) {
    const std::string_view type = component->type_name();
    return (type.empty() ? std::string("a component") : std::string(type)) + " of " +
           handle_target_name(&component->game_object());
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::active_in_hierarchy() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->active_) return false;
    }
    return true;
}

void GameObject::set_active(bool active) {
    if (active_ == active) return;
    const bool was = active_in_hierarchy();
    active_ = active;
    if (!destroyed_) engine_.activation_changed(*this, was);
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so an object is also refused as its own parent. A
    // loop would cut the branch off from the roots and make every walk up parent_ endless.
    for (const GameObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            log::write("Error cannot put " + name_ + " under its own child " + parent->name_);
            return;
        }
    }
    const Placement world = transform_.world();
    const Vec3 world_euler = transform_.euler_angles();
    const bool was_active = active_in_hierarchy();
    // The list being erased from may hold the only owning reference, so this one keeps the object
    // alive until it is in its new list.
    auto self = shared_from_this();

    auto& from = parent_ != nullptr ? parent_->children_ : engine_.roots_;
    from.erase(std::remove(from.begin(), from.end(), self), from.end());
    parent_ = parent;
    (parent != nullptr ? parent->children_ : engine_.roots_).push_back(self);
    if (parent != nullptr) survives_ = false;

    if (keep_world) {
        transform_.set_position(world.position);
        transform_.set_euler_angles(world_euler);
        // A world scale of 2 under a parent scaled by 4 becomes a local 0.5; an axis where the
        // parent's scale is 0 gets 0.
        const Vec3 ps = parent != nullptr ? parent->transform_.lossy_scale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        transform_.set_local_scale(
            {div(world.scale.x, ps.x), div(world.scale.y, ps.y), div(world.scale.z, ps.z)});
    }
    transform_.changed();
    if (!destroyed_ && was_active != active_in_hierarchy())
        engine_.activation_changed(*this, was_active);
}

GameObject* GameObject::child(std::string_view name) const {
    for (const auto& c : children_) {
        // A destroyed child stays listed until the sweep, so it is passed over in favour of a live
        // one of the same name.
        if (c->name_ == name && !c->destroyed_) return c.get();
    }
    return nullptr;
}

GameObject* GameObject::find_path(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at != nullptr) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped: "a//b/" finds the same object as "a/b", and an empty path gives
        // this object.
        if (part.empty() || part == ".") continue;
        at = at->child(part);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
    std::string out = name_;
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_)
        out = p->name_ + "/" + out;
    return out;
}

Component* GameObject::get_component(std::string_view type_name) const {
    for (const auto& c : components_) {
        if (c->type_name() == type_name) return c.get();
    }
    return nullptr;
}

void GameObject::attach(std::shared_ptr<Component> component, bool wake) {
    component->object_ = this;
    Component& c = *component;
    if (c.type_ == nullptr) c.type_ = engine_.registry().find(typeid(c));
    components_.push_back(std::move(component));
    // A destroyed object takes part in nothing, so what it gains is never woken or listed.
    if (!wake || destroyed_) return;
    engine_.register_component(c);
    if (active_in_hierarchy() && !destroyed_) {
        c.awoken_ = true;
        engine_.invoke(c, Engine::kAwake);
        engine_.queue_start(c);
        // Checked afresh, because the awake hook may have disabled the component, hidden the
        // object or already brought on the enable call.
        if (c.enabled_ && !c.enabled_called_ && active_in_hierarchy()) {
            c.enabled_called_ = true;
            engine_.invoke(c, Engine::kOnEnable);
        }
    }
}

void GameObject::mark_placement_changed() {
    transform_.changed();
}

}  // namespace brimwell
