// Makes the level's components known to the scene data: the session controller, the cameras'
// fit, the two emitters and their grains, the cups and their looks, and the level's number.
#pragma once

namespace brimwell {

class Registry;

void register_level_components(Registry& registry);

}  // namespace brimwell
