/*
 * Hands the registry on to register_current_level, which does the registering.
 */
#include "progress/register.h"

#include "progress/current_level.h"

namespace brimwell {

void register_progress_values(Registry& registry) {
    register_current_level(registry);
}

}  // namespace brimwell
