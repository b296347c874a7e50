/*
 * Climbs from the object itself through its parents, stopping at the first UI root name.
 */
#include "platform/render/ui_root_name.h"

#include "platform/engine/game_object.h"

namespace brimwell {

bool under_ui_root(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (is_ui_root_name(o->name())) return true;
    }
    return false;
}

}  // namespace brimwell
