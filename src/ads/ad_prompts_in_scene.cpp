#include "ads/ad_prompts_in_scene.h"

#include "platform/engine/engine.h"

namespace brimwell {

void AdPromptsInScene::awake() {
    if (!prompts.empty()) engine().instantiate(prompts.name);
}

}  // namespace brimwell
