// Handles to objects and components that read as empty once their target is destroyed, so
// that a script holding a panel, a line or a grain can never touch freed memory.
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

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const std::shared_ptr<T>& target) : weak_(target), raw_(target.get()) {}
    template <class U>
    Handle(const Handle<U>& other) : weak_(other.weak_), raw_(other.raw_) {}

    // The target, or nullptr once it is destroyed (or marked for destruction).
    T* get() const {
        if (raw_ == nullptr || weak_.expired()) return nullptr;
        return handle_target_alive(raw_) ? raw_ : nullptr;
    }
    // The target; throws MissingObject when it is gone.
    T* operator->() const { return &operator*(); }
    T& operator*() const {
        T* p = get();
        if (p == nullptr) throw MissingObject("the object is missing or destroyed");
        return *p;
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
};

}  // namespace brimwell
