// The ad prompts' component types (AdLoading, LoadingAd, AdPromptsInScene); register_ads_components
// registers them with the engine's.
#pragma once

namespace brimwell {

class Registry;

void register_ad_prompt_components(Registry& registry);

}  // namespace brimwell
