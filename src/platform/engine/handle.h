// Handles to objects and components that read as empty once their target is destroyed, so
// that a script holding a panel, a line or a grain can never touch freed memory. A handle
// keeps what it refers to (the object's path and scene when it was taken, or what a lookup
// searched for and where), so that using it empty says which object is missing.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace brimwell {

// Thrown when a script uses an empty handle: the engine catches it at the script's call,
// writes an "Error" line and ends that call, as a missing scene object should.
class MissingObject : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Tells whether an object or component still takes part in the game (defined with the types).
class GameObject;
class Component;
bool handle_target_alive(const GameObject* object);
bool handle_target_alive(const Component* component);
// The target as a message names it: "UI Root/pause_panel" in scene "Lv3", with the type first
// for a component (defined with the types).
std::string handle_target_name(const GameObject* object);
std::string handle_target_name(const Component* component);

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const std::shared_ptr<T>& target) : weak_(target), raw_(target.get()) {
        if (raw_ != nullptr) about_ = std::make_shared<const std::string>(handle_target_name(raw_));
    }
    template <class U>
    Handle(const Handle<U>& other) : weak_(other.weak_), raw_(other.raw_), about_(other.about_) {}

    // An empty handle for an object a lookup did not find; `what` names the object and where
    // it was looked for ("pause_panel" in scene "Lv3").
    static Handle missing(std::string what) {
        Handle h;
        h.about_ = std::make_shared<const std::string>(std::move(what));
        return h;
    }

    // The target, or nullptr once it is destroyed (or marked for destruction).
    T* get() const {
        if (raw_ == nullptr || weak_.expired()) return nullptr;
        return handle_target_alive(raw_) ? raw_ : nullptr;
    }
    // The target; throws MissingObject when it is gone.
    T* operator->() const { return &operator*(); }
    T& operator*() const {
        T* p = get();
        if (p == nullptr) throw MissingObject(why_empty());
        return *p;
    }
    // Why the handle reads as empty: the object it was taken from is destroyed, a lookup did
    // not find it, or it was never set.
    std::string why_empty() const {
        if (about_ == nullptr) return "the object is missing: the handle was never set";
        if (raw_ == nullptr) return "the object " + *about_ + " is missing";
        return "the object " + *about_ + " is destroyed";
    }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Handle(); }
    // Two handles are equal when they point at the same target (empty handles are equal).
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

  private:
    template <class U>
    friend class Handle;
    std::weak_ptr<T> weak_;
    T* raw_ = nullptr;
    std::shared_ptr<const std::string> about_;
};

}  // namespace brimwell
