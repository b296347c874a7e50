#include "ads/ad_prompts_in_scene.h"

#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace brimwell {

void AdPromptsInScene::awake() {
    if (prompts.empty()) return;
    GameObject* built = engine().instantiate(prompts.name);
    if (built == nullptr) return;
    // The prompts keep their own name ("UI Root ads"), not a clone's, as if the scene listed
    // them itself: scenarios and tests reach them by it.
    constexpr std::string_view kClone = "(Clone)";
    const std::string& name = built->name();
    if (name.ends_with(kClone)) built->set_name(name.substr(0, name.size() - kClone.size()));
}

void register_ad_prompts_in_scene(Registry& r) {
    r.add<AdPromptsInScene>("AdPromptsInScene").field("prompts", &AdPromptsInScene::prompts);
}

}  // namespace brimwell
