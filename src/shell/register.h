// Makes the components of the app shell: start-up, prompts, feedback mail known to the scene data.
#pragma once

namespace brimwell {

class Registry;

void register_shell_components(Registry& registry);

}  // namespace brimwell
