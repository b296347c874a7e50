#include "menu/register.h"

#include "platform/engine/registry.h"

namespace brimwell {

void register_menu_components(Registry& registry) { (void)registry; }

}  // namespace brimwell
