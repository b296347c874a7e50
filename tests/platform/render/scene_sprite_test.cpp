// A scene's sprite: the first prefix that the scene's name starts with, followed by a number
// only, picks its sprite, so that "Lvw7" is not taken for an "Lv" scene.
#include <gtest/gtest.h>

#include "platform/render/scene_sprite.h"

namespace brimwell {
namespace {

TEST(SceneSprite, TheFirstPrefixFollowedByANumberOnlyPicksTheSprite) {
    SceneSprite s;
    s.scene_prefixes = {"Lvw", "Lv"};
    s.sprites = {"bg_evening", "bg_day"};
    const struct {
        const char* scene;
        const char* sprite;
    } cases[] = {
        {"Lv1", "bg_day"},
        {"Lv50", "bg_day"},
        {"Lvw1", "bg_evening"},
        {"Lvw50", "bg_evening"},
        {"Lv", ""},
        {"Lvw", ""},
        {"Lv3x", ""},
        {"start", ""},
        {"home", ""},
        {"menu", ""},
        {"lv3", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.sprite_for(c.scene), c.sprite) << c.scene;
    s.sprites.pop_back();  // a prefix without a sprite picks nothing
    EXPECT_EQ(s.sprite_for("Lv3"), "");
}

}  // namespace
}  // namespace brimwell
