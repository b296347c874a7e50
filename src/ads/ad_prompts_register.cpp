/*
 * Tells the engine's registry about the three component types of the ad prompts, tying text names
 * to their members and to the methods that can be called by name.
 */
#include "ads/ad_loading.h"
#include "ads/ad_prompts.h"
#include "ads/ad_prompts_in_scene.h"
#include "ads/loading_ad.h"
#include "platform/engine/registry.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"

namespace brimwell {

void register_ad_prompt_components(Registry& r) {
    // Holds the same entries as register_ad_loading in ad_loading.cpp; a new field or op goes into
    // both to keep them alike.
    r.add<AdLoading>("AdLoading")
        .field("LoadingPrompt", &AdLoading::LoadingPrompt)
        .field("SorryPrompt", &AdLoading::SorryPrompt)
        .field("InterLoadingPrompt", &AdLoading::InterLoadingPrompt)
        .op("EnableAdPrompt", &AdLoading::EnableAdPrompt)
        .op("DisableAdPrompt", &AdLoading::DisableAdPrompt)
        .op("EnableSorryPrompt", &AdLoading::EnableSorryPrompt)
        .op("SorryOk", &AdLoading::SorryOk)
        .op("EnableInterAdPrompt", &AdLoading::EnableInterAdPrompt)
        .op("DisableInterAdPrompt", &AdLoading::DisableInterAdPrompt);
    r.add<LoadingAd>("LoadingAd")
        .field("loading", &LoadingAd::loading, "UiProgressBar")
        .field("PERCENTAGE", &LoadingAd::PERCENTAGE, "UiLabel");
    r.add<AdPromptsInScene>("AdPromptsInScene").field("prompts", &AdPromptsInScene::prompts);
}

}  // namespace brimwell
