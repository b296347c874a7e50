// Which objects hold UI: an object named "UI Root", or "UI Root" followed by a space and a
// word of its own ("UI Root ads"). UI cameras draw and hit-test only beneath one. The second
// form is for a UI root that outlives its scene: the scene's own finds of "UI Root" never
// meet it, so they keep finding the scene's own UI.
#pragma once

#include <string_view>

namespace brimwell {

class GameObject;

// The name of the scene's object that holds the UI.
inline constexpr const char* kUiRootName = "UI Root";

inline bool is_ui_root_name(std::string_view name) {
    constexpr std::string_view kRoot = kUiRootName;
    return name == kRoot ||
           (name.size() > kRoot.size() + 1 && name.starts_with(kRoot) && name[kRoot.size()] == ' ');
}

// Whether the object is a UI root or lies beneath one. Cost: one step per ancestor.
bool under_ui_root(const GameObject& object);

}  // namespace brimwell
