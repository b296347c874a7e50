/*
 * Filters by the exact object name before adding the force, and a matching object without a
 * Rigidbody2D is left alone.
 */
#include "mechanisms/wind.h"

#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/physics/rigidbody.h"

namespace brimwell {

void push_grain(GameObject& grain, Vec2 force) {
    if (grain.name() != "dp(Clone)") return;
    if (auto* body = grain.get_component<Rigidbody2D>()) body->add_force(force);
}

void register_wind(Registry& r) {
    r.add<wind>("wind");
    r.add<wind1>("wind1");
}

}  // namespace brimwell
