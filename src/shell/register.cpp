#include "shell/register.h"

#include "platform/engine/registry.h"

namespace brimwell {

void register_shell_components(Registry& registry) { (void)registry; }

}  // namespace brimwell
