#include "ads/register.h"

#include "ads/ad_co_video.h"
#include "ads/ad_engine.h"
#include "ads/ad_loading.h"
#include "ads/ad_prompts_in_scene.h"
#include "ads/loading_ad.h"

namespace brimwell {

void register_ads_components(Registry& registry) {
    register_ad_engine(registry);
    register_ad_co_video(registry);
    // The prompts around ads come with the engine wherever it is registered.
    register_ad_loading(registry);
    register_loading_ad(registry);
    register_ad_prompts_in_scene(registry);
}

}  // namespace brimwell
