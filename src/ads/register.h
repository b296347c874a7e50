// Makes the ad components known to the scene data: the ad engine, the video reward's caller and
// the prompts around ads (their owner, their count and the piece that brings them into a scene).
#pragma once

namespace brimwell {

class Registry;

void register_ads_components(Registry& registry);

}  // namespace brimwell
