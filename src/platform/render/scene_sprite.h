// A sprite that depends on the scene being played: the first entry of `scene_prefixes` that the
// scene's name starts with, followed by a number only, picks the sprite at the same place in
// `sprites`; no match shows none. It gives each run of levels a background of its own from data:
//
//   { "type": "SceneSprite", "scene_prefixes": ["Lvw", "Lv"], "sprites": ["bg_evening", "bg_day"] }
//
// Chosen once, when the scene starts, on the SpriteRenderer of its own object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace brimwell {

class SceneSprite : public Component {
  public:
    std::vector<std::string> scene_prefixes;
    std::vector<std::string> sprites;

    // The sprite for a scene of that name ("" when none fits).
    std::string sprite_for(std::string_view scene) const;

  protected:
    void start() override;
};

class Registry;

void register_scene_sprite(Registry& registry);

}  // namespace brimwell
