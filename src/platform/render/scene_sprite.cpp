/*
 * Matches the scene's name against a list of prefixes when the component starts, and writes the
 * sprite paired with the first match into the object's SpriteRenderer.
 */
#include "platform/render/scene_sprite.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/render/renderers.h"

namespace brimwell {

std::string SceneSprite::sprite_for(std::string_view scene) const {
    // Entries without a partner in the other list are ignored.
    const std::size_t n = std::min(scene_prefixes.size(), sprites.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& prefix = scene_prefixes[i];
        if (!scene.starts_with(prefix)) continue;
        const std::string_view rest = scene.substr(prefix.size());
        // With prefix "Lv", "Lv12" leaves "12" and matches; "Lvw3" leaves "w3" and "Lv" leaves
        // nothing, so neither does.
        if (!rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) != 0;
            }))
            return sprites[i];
    }
    return "";
}

void SceneSprite::start() {
    // Without a SpriteRenderer nothing happens; without a match its sprite is cleared.
    if (auto* picture = game_object().get_component<SpriteRenderer>()) {
        picture->sprite = sprite_for(engine().scene_name());
    }
}

void register_scene_sprite(Registry& registry) {
    registry.add<SceneSprite>("SceneSprite")
        .field("scene_prefixes", &SceneSprite::scene_prefixes)
        .field("sprites", &SceneSprite::sprites);
}

}  // namespace brimwell
