/*
 * Searches the scene only in `find`; `get`, and through it `show` and `shown`, read just the kept
 * handles, so a name never searched for counts as absent.
 */
#include "menu/panel_set.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace brimwell {

GameObject* PanelSet::find(Engine& engine, std::string_view name) {
    Handle<GameObject> found = engine.find_handle(name);
    if (!found) {
        missing_.emplace_back(name);
        // A failed repeat search also drops the handle kept earlier, so `get` agrees with the
        // latest search.
        objects_.erase(std::string(name));
        return nullptr;
    }
    objects_[std::string(name)] = found;
    return found.get();
}

GameObject* PanelSet::get(std::string_view name) const {
    const auto it = objects_.find(name);
    return it == objects_.end() ? nullptr : it->second.get();
}

void PanelSet::show(std::string_view name, bool shown) const {
    if (GameObject* o = get(name)) o->set_active(shown);
}

bool PanelSet::shown(std::string_view name) const {
    const GameObject* o = get(name);
    return o != nullptr && o->active_self();
}

}  // namespace brimwell
