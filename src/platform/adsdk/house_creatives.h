// The house ads' creatives, read from data/ads/house.json: for the banner, the interstitial and
// the rewarded card, the sprite drawn, its size and the texts written on it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace brimwell::adsdk {

struct HouseCreative {
    std::string sprite;
    Vec2 size{0, 0};
    std::string title;
    std::vector<std::string> lines;
    std::string button;  // the banner's call to action
    float seconds = 0;   // the rewarded card's length
};

struct HouseCreatives {
    HouseCreative banner, interstitial, video;
};

// Reads the file; nullopt, with a log line naming the file and the entry, when it is missing or
// does not hold the three creatives with their sprites and sizes (the house ads then never fill).
std::optional<HouseCreatives> load_house_creatives(const std::filesystem::path& file);

}  // namespace brimwell::adsdk
