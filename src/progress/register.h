// Makes where play stands known to the scene data and the scenario runner by its class-wide
// names: "home.mode_no" and each mode's current level ("level.level_" .. "level3.level3_").
#pragma once

namespace brimwell {

class Registry;

void register_progress_values(Registry& registry);

}  // namespace brimwell
