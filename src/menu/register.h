// Makes the components of the menus: home, level select, mode unlocks, world-space buttons known to the scene data.
#pragma once

namespace brimwell {

class Registry;

void register_menu_components(Registry& registry);

}  // namespace brimwell
