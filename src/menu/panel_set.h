// The menu's panels, prompts and buttons by name, found once when the menu starts and shown or
// hidden by name afterwards. A name the scene lacks is remembered, so that the set-up can say
// in one line everything that was missing; showing or hiding it later does nothing.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/handle.h"

namespace brimwell {

class Engine;
class GameObject;

class PanelSet {
  public:
    // Finds the shown object of that name (finds see shown objects only) and keeps it; the
    // object found, or nullptr when none is shown under that name.
    GameObject* find(Engine& engine, std::string_view name);
    // The kept object, or nullptr when it was not found or has since been destroyed.
    GameObject* get(std::string_view name) const;
    // Shows or hides a kept object.
    void show(std::string_view name, bool shown) const;
    // Whether a kept object is shown (its own flag); false for one not found.
    bool shown(std::string_view name) const;
    // The names asked for and not found, in the order they were asked for.
    const std::vector<std::string>& missing() const { return missing_; }

  private:
    std::map<std::string, Handle<GameObject>, std::less<>> objects_;
    std::vector<std::string> missing_;
};

}  // namespace brimwell
