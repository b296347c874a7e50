#include "mechanisms/register.h"

#include "mechanisms/physics_q.h"
#include "platform/engine/registry.h"

namespace brimwell {

void register_mechanisms_components(Registry& registry) { register_physics_q(registry); }

}  // namespace brimwell
