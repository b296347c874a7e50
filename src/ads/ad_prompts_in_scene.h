// Brings the ad prompts into its scene: when it wakes it builds the prompts' template at the
// top of the scene, where their owner may outlive the scene without taking anything else
// along. It sits in the UI of every scene that holds an ad engine (the home menu, the start-up
// scene and the level UI template), so that every level has the prompts.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/registry.h"

namespace brimwell {

class AdPromptsInScene : public Component {
  public:
    TemplateRef prompts{"ad_prompts"};

  protected:
    void awake() override;
};

void register_ad_prompts_in_scene(Registry& registry);

}  // namespace brimwell
