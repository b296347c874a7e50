#include "app/game.h"

#include "platform/engine/registry.h"

namespace brimwell {

const Registry& game_registry() {
    static const Registry registry = [] {
        Registry r;
        // Each folder of the game adds its component types and class-wide values here.
        return r;
    }();
    return registry;
}

}  // namespace brimwell
