// The component registry: each component type's name (as the data files write it), its
// fields by name (for loading data and for the scenario runner), and its public operations
// by name (for buttons). It also lists the game's class-wide values, so that the runner can
// read and set them and tests can put them all back to their first values.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace brimwell {

// A field naming a template of data/prefabs, kept by name and checked at load.
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
};

enum class FieldKind {
    Int,
    Float,
    Bool,
    String,
    Color,
    Vec2,
    Vec3,
    Object,     // a scene object by path
    Component,  // a component of a given type on the object at a path
    Template,   // a template by name
    Enum,       // one of a list of names, stored as its index
    IntList,
    FloatList,
    StringList,
    ObjectList,
};

using FieldValue =
    std::variant<std::int32_t, float, bool, std::string, Color, Vec2, Vec3, Handle<GameObject>,
                 TemplateRef, std::vector<std::int32_t>, std::vector<float>,
                 std::vector<std::string>, std::vector<Handle<GameObject>>>;

struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::string component_type;        // FieldKind::Component: the registered type it needs
    std::vector<std::string> choices;  // FieldKind::Enum
    // Sets the field; references arrive as the object found at the path. Returns false when
    // the value does not fit (a component reference whose object lacks the component).
    std::function<bool(Component&, const FieldValue&)> set;
    std::function<FieldValue(const Component&)> get;
};

struct OperationInfo {
    std::string name;
    bool takes_object = false;  // called with the pressed button's object
    std::function<void(Component&, GameObject*)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Component>()> create;
    // Whether the type has an update or a GUI pass of its own: the frame's passes leave the
    // others' components out from the start, whether or not they are active yet.
    bool has_update = true;
    bool has_gui = true;
    // Likewise for the contact calls: a contact passes over the components whose type has none.
    bool has_trigger_enter = true;
    bool has_collision_enter = true;
    std::vector<FieldInfo> fields;  // in declaration order
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
};

// A class-wide value by its name ("cup_manager.cupCount").
struct ValueInfo {
    std::string name;
    std::function<std::string()> get;
    std::function<bool(std::string_view)> set;  // false when the text does not fit the type
    std::function<void()> reset;                // back to the value it had when registered
};

// Texts of values as the runner prints them: ints in decimal, floats in shortest round-trip
// form, bools true/false.
std::string format_field_value(const FieldValue& v);

template <class C>
class TypeBuilder;

class Registry {
  public:
    // Registers component type C under `name`; C must be default-constructible.
    template <class C>
    TypeBuilder<C> add(std::string name);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<std::string> type_names() const;

    // Registers a class-wide value; its current value becomes the one reset_values restores.
    void value(std::string name, std::int32_t* v);
    void value(std::string name, float* v);
    void value(std::string name, bool* v);
    void value(std::string name, std::string* v);
    const ValueInfo* find_value(std::string_view name) const;
    // Puts every class-wide value back to its first value (for tests; the game never calls it).
    void reset_values() const;

    TypeInfo& add_type(TypeInfo info);

  private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
    std::map<std::type_index, TypeInfo*> by_type_;
    std::map<std::string, ValueInfo, std::less<>> values_;
};

template <class C>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A field of a plain kind: int32_t, float, bool, std::string, Color, Vec2, Vec3,
    // TemplateRef, Handle<GameObject>, or a vector of int32_t, float, std::string or
    // Handle<GameObject>.
    template <class T>
    TypeBuilder& field(std::string name, T C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = kind_of<T>();
        f.set = [member](Component& c, const FieldValue& v) {
            static_cast<C&>(c).*member = std::get<T>(v);
            return true;
        };
        f.get = [member](const Component& c) -> FieldValue {
            return static_cast<const C&>(c).*member;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A reference to a component of registered type T on the object at a path.
    template <class T>
    TypeBuilder& field(std::string name, Handle<T> C::*member, std::string component_type) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldKind::Component;
        f.component_type = std::move(component_type);
        f.set = [member](Component& c, const FieldValue& v) {
            const auto& h = std::get<Handle<GameObject>>(v);
            if (!h) {
                static_cast<C&>(c).*member = {};
                return true;
            }
            auto t = h->template get_handle<T>();
            if (!t) return false;
            static_cast<C&>(c).*member = t;
            return true;
        };
        f.get = [member](const Component& c) -> FieldValue {
            const auto& h = static_cast<const C&>(c).*member;
            if (!h) return Handle<GameObject>();
            return h->game_object().handle();
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field read and written through functions of the component, for values that keep an
    // invariant (a clamped value), check what they are given, or are not plain members. T is
    // one of the plain kinds above; `get(const C&)` returns it, `set(C&, const T&)` takes it.
    template <class T, class Get, class Set>
    TypeBuilder& accessor(std::string name, Get get, Set set) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = kind_of<T>();
        f.set = [set](Component& c, const FieldValue& v) {
            set(static_cast<C&>(c), std::get<T>(v));
            return true;
        };
        f.get = [get](const Component& c) -> FieldValue { return get(static_cast<const C&>(c)); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // An enumeration stored in an int-like member, written in data by the names in `choices`.
    template <class E>
    TypeBuilder& enum_field(std::string name, E C::*member, std::vector<std::string> choices) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldKind::Enum;
        f.choices = std::move(choices);
        f.set = [member](Component& c, const FieldValue& v) {
            static_cast<C&>(c).*member = static_cast<E>(std::get<std::int32_t>(v));
            return true;
        };
        f.get = [member](const Component& c) -> FieldValue {
            return static_cast<std::int32_t>(static_cast<const C&>(c).*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A public operation without arguments, for buttons.
    TypeBuilder& op(std::string name, void (C::*fn)()) {
        info_.operations.push_back({std::move(name), false, [fn](Component& c, GameObject*) {
                                        (static_cast<C&>(c).*fn)();
                                    }});
        return *this;
    }
    // An operation without arguments given as a function of the component, for operations
    // that a table describes rather than a member function each.
    TypeBuilder& op(std::string name, std::function<void(C&)> fn) {
        info_.operations.push_back(
            {std::move(name), false,
             [fn = std::move(fn)](Component& c, GameObject*) { fn(static_cast<C&>(c)); }});
        return *this;
    }
    // A public operation that takes the pressed button's object.
    TypeBuilder& op(std::string name, void (C::*fn)(GameObject&)) {
        info_.operations.push_back({std::move(name), true, [fn](Component& c, GameObject* g) {
                                        if (g == nullptr) throw MissingObject("no object given");
                                        (static_cast<C&>(c).*fn)(*g);
                                    }});
        return *this;
    }

  private:
    template <class T>
    static constexpr FieldKind kind_of() {
        if constexpr (std::is_same_v<T, std::int32_t>)
            return FieldKind::Int;
        else if constexpr (std::is_same_v<T, float>)
            return FieldKind::Float;
        else if constexpr (std::is_same_v<T, bool>)
            return FieldKind::Bool;
        else if constexpr (std::is_same_v<T, std::string>)
            return FieldKind::String;
        else if constexpr (std::is_same_v<T, Color>)
            return FieldKind::Color;
        else if constexpr (std::is_same_v<T, Vec2>)
            return FieldKind::Vec2;
        else if constexpr (std::is_same_v<T, Vec3>)
            return FieldKind::Vec3;
        else if constexpr (std::is_same_v<T, Handle<GameObject>>)
            return FieldKind::Object;
        else if constexpr (std::is_same_v<T, TemplateRef>)
            return FieldKind::Template;
        else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>)
            return FieldKind::IntList;
        else if constexpr (std::is_same_v<T, std::vector<float>>)
            return FieldKind::FloatList;
        else if constexpr (std::is_same_v<T, std::vector<std::string>>)
            return FieldKind::StringList;
        else if constexpr (std::is_same_v<T, std::vector<Handle<GameObject>>>)
            return FieldKind::ObjectList;
        else
            static_assert(sizeof(T) == 0, "unsupported field type");
    }
    TypeInfo& info_;
};

namespace registry_detail {

// A pointer to an inherited member has the type of the class that declares it: when that is
// Component, the type keeps the base's do-nothing hook.
template <class C>
struct HookProbe : C {
    static constexpr bool own_update =
        !std::is_same_v<decltype(&HookProbe::update), void (Component::*)()>;
    static constexpr bool own_gui =
        !std::is_same_v<decltype(&HookProbe::on_gui), void (Component::*)()>;
    static constexpr bool own_trigger_enter =
        !std::is_same_v<decltype(&HookProbe::on_trigger_enter), void (Component::*)(GameObject&)>;
    static constexpr bool own_collision_enter =
        !std::is_same_v<decltype(&HookProbe::on_collision_enter),
                        void (Component::*)(const Collision&)>;
};

}  // namespace registry_detail

template <class C>
TypeBuilder<C> Registry::add(std::string name) {
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(C);
    info.create = [] { return std::make_shared<C>(); };
    info.has_update = registry_detail::HookProbe<C>::own_update;
    info.has_gui = registry_detail::HookProbe<C>::own_gui;
    info.has_trigger_enter = registry_detail::HookProbe<C>::own_trigger_enter;
    info.has_collision_enter = registry_detail::HookProbe<C>::own_collision_enter;
    return TypeBuilder<C>(add_type(std::move(info)));
}

}  // namespace brimwell
