/*
 * Holds component types and class-wide values and serves them by name. A type is stored once and
 * indexed twice, by name and by C++ type, so both find functions return the same TypeInfo.
 * Class-wide values stay where the game keeps them: the registry stores closures around a pointer
 * to each, which print it, parse a text into it, or put back what it held at registration. Field
 * values go the other way only, from a FieldValue to text through one visitor.
 */
#include "platform/engine/registry.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace brimwell {

// Searches in declaration order, so the first of two fields with one name wins. The pointer leads
// into the vector and holds until a field is added to the type.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields) {
        if (f.name == n) return &f;
    }
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
    for (const auto& o : operations) {
        if (o.name == n) return &o;
    }
    return nullptr;
}

// A second type under a taken name throws before anything is stored. One C++ type under two names
// is accepted, and the lookup by type then gives the later one.
TypeInfo& Registry::add_type(TypeInfo info) {
    if (types_.count(info.name) != 0) {
        throw std::logic_error("component type " + info.name + " registered twice");
    }
    // The TypeInfo lives on the heap so that its address stays put: by_type_ and the caller's
    // reference still point at it after ownership moves into types_.
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo& ref = *owned;
    by_type_[ref.type] = &ref;
    types_.emplace(ref.name, std::move(owned));
    return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::type_names() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted, not in order of registration.
    for (const auto& [name, info] : types_)
        out.push_back(name);
    return out;
}

namespace {

// The whole text must be the number; a refused text leaves `out` as it was (from_chars
// writes what it read of "12abc" before the rest is found not to fit).
template <class T>
bool parse_number(std::string_view text, T& out) {
    // from_chars takes a minus but no plus, so one plus is dropped here: "+5" reads as 5. "+-5"
    // has to be refused by hand, or it would read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number that does not fit T sets ec: "3000000000" is refused for a 32-bit int.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return false;  // "inf" and "nan" are no game values
    }
    out = value;
    return true;
}

}  // namespace

// The closures keep the pointer, so the variable must live as long as the registry uses it.
// Registering a name again replaces its entry, with the current value as the new first one.
void Registry::value(std::string name, std::int32_t* v) {
    const std::int32_t first = *v;
    values_[name] = {name, [v] { return std::to_string(*v); },
                     [v](std::string_view t) { return parse_number(t, *v); },
                     [v, first] { *v = first; }};
}

void Registry::value(std::string name, float* v) {
    const float first = *v;
    values_[name] = {name, [v] { return format_float(*v); },
                     [v](std::string_view t) { return parse_number(t, *v); },
                     [v, first] { *v = first; }};
}

void Registry::value(std::string name, bool* v) {
    const bool first = *v;
    values_[name] = {name, [v] { return std::string(*v ? "true" : "false"); },
                     [v](std::string_view t) {
                         // These four spellings are the whole choice; "True" is refused and leaves
                         // the value alone.
                         if (t == "true" || t == "1")
                             *v = true;
                         else if (t == "false" || t == "0")
                             *v = false;
                         else
                             return false;
                         return true;
                     },
                     [v, first] { *v = first; }};
}

void Registry::value(std::string name, std::string* v) {
    const std::string first = *v;
    // Any text fits, the empty one included, so setting a string does not fail.
    values_[name] = {name, [v] { return *v; },
                     [v](std::string_view t) {
                         *v = std::string(t);
                         return true;
                     },
                     [v, first] { *v = first; }};
}

const ValueInfo* Registry::find_value(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

// This can be const because the resets write through the captured pointers and leave the map
// itself alone.
void Registry::reset_values() const {
    for (const auto& [name, info] : values_)
        info.reset();
}

namespace {

// Has an overload for each alternative of FieldValue; a new alternative needs one here too. An
// enum field arrives as its int32 index and prints as that number.
struct Printer {
    std::string operator()(std::int32_t i) const { return std::to_string(i); }
    std::string operator()(float f) const { return format_float(f); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(Color c) const {
        return format_float(c.r) + " " + format_float(c.g) + " " + format_float(c.b) + " " +
               format_float(c.a);
    }
    std::string operator()(Vec2 p) const { return format_float(p.x) + " " + format_float(p.y); }
    std::string operator()(Vec3 p) const { return format_vec3(p); }
    // An empty handle has no path to ask for, so it prints as "none".
    std::string operator()(const Handle<GameObject>& h) const {
        return h ? h->path() : std::string("none");
    }
    std::string operator()(const TemplateRef& t) const { return t.name; }
    template <class E>
    std::string operator()(const std::vector<E>& list) const {
        std::string out;
        for (const auto& e : list) {
            if (!out.empty()) out += " ";
            // Elements go through the overloads above, so a list of objects prints their paths.
            out += (*this)(e);
        }
        return out;
    }
};

}  // namespace

std::string format_field_value(const FieldValue& v) {
    return std::visit(Printer{}, v);
}

}  // namespace brimwell
