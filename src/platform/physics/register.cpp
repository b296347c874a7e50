/*
 * Registers the rigidbody first and then the colliders in the registry it is given.
 */
#include "platform/physics/register.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace brimwell {

void register_physics_components(Registry& registry) {
    register_rigidbody(registry);
    register_colliders(registry);
}

}  // namespace brimwell
