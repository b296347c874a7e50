// component_cast<T>: a component as a T, or nullptr, as dynamic_cast gives it, with the answer
// kept for each concrete type asked about (for T a component type; other T are cast as they
// are). The frame's passes ask the same question of the same few types over and over (a grain's
// contact asks whether the other object is a grain; the camera is looked for among every live
// component), and dynamic_cast walks the class tree each time.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/component.h"

namespace brimwell {
namespace engine_detail {

// For one T: concrete types whose answer is known, a word each: the address of the type's
// type_info with the lowest bit set when that type is a T (type_info objects are word-aligned).
// One word a slot keeps the slot whole under any interleaving, so threads may share it: a race
// only loses a kept answer. Slots are picked by the type's address; a clash replaces.
struct CastMemo {
    static constexpr unsigned kSlots = 16;
    std::atomic<std::uintptr_t> slots[kSlots] = {};

    std::atomic<std::uintptr_t>& slot_of(std::uintptr_t key) {
        return slots[(key * 0x9E3779B97F4A7C15ull) >> 60];
    }
};

// The concrete type of a component, as the address of its type_info. A function of its own:
// written in the template below, typeid(*c) was compiled by GCC 12 as the static type's.
inline std::uintptr_t concrete_type(const Component& c) {
    return reinterpret_cast<std::uintptr_t>(&typeid(c));
}

}  // namespace engine_detail

template <class T>
T* component_cast(Component* c) {
    if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);  // an interface beside Component: a cross-cast
    } else {
        static_assert(alignof(std::type_info) >= 2);
        if (c == nullptr) return nullptr;
        static engine_detail::CastMemo memo;
        const std::uintptr_t key = engine_detail::concrete_type(*c);
        std::atomic<std::uintptr_t>& slot = memo.slot_of(key);
        const std::uintptr_t known = slot.load(std::memory_order_relaxed);
        if ((known & ~std::uintptr_t{1}) == key)
            return (known & 1) != 0 ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        slot.store(key | (t != nullptr ? 1 : 0), std::memory_order_relaxed);
        return t;
    }
}

template <class T>
const T* component_cast(const Component* c) {
    return component_cast<T>(const_cast<Component*>(c));
}

}  // namespace brimwell
