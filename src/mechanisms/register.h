// Makes the components of the level pieces: line drawing, moving lines, changers, teleports, wind, wheels known to the scene data.
#pragma once

namespace brimwell {

class Registry;

void register_mechanisms_components(Registry& registry);

}  // namespace brimwell
