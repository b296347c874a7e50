#include "platform/render/animation_register.h"

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_data.h"
#include "platform/render/animation.h"
#include "platform/render/animator.h"

namespace brimwell {

namespace {

// Reads the clip now, so that data naming a broken clip fails where it is read.
void check_clip(Component& c, const std::string& field, const std::string& name) {
    if (name.empty()) return;
    try {
        ClipLibrary::of(c.engine().data().dir()).load(name);
    } catch (const ClipError& e) {
        throw DataError("object \"" + c.game_object().name() + "\": " + std::string(c.type_name()) +
                        "." + field + ": clip \"" + name + "\": " + e.what());
    }
}

// The clips a player may play and the one it plays by itself, each read when the data sets it.
template <class C>
void clip_fields(TypeBuilder<C>& b) {
    b.template accessor<std::vector<std::string>>(
         "clips", [](const C& c) { return c.clips; },
         [](C& c, const std::vector<std::string>& names) {
             for (const auto& n : names)
                 check_clip(c, "clips", n);
             c.clips = names;
         })
        .template accessor<std::string>(
            "clip", [](const C& c) { return c.clip; },
            [](C& c, const std::string& name) {
                check_clip(c, "clip", name);
                c.clip = name;
            });
}

}  // namespace

void register_animation_components(Registry& registry) {
    auto animation = registry.add<Animation>("Animation");
    clip_fields(animation);
    animation.field("play_automatically", &Animation::play_automatically);

    auto animator = registry.add<Animator>("Animator");
    clip_fields(animator);
    animator.field("apply_root_motion", &Animator::apply_root_motion);
}

}  // namespace brimwell
