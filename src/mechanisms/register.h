// Makes the level pieces known to the scene data: line drawing, moving lines, changers,
// teleports, wind, wheels and rotators.
#pragma once

namespace brimwell {

class Registry;

void register_mechanisms_components(Registry& registry);

}  // namespace brimwell
