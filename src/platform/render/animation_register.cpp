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

template <class C>
void clip_fields(TypeInfo& info) {
    FieldInfo clips{"clips", FieldKind::StringList, {}, {}, {}, {}};
    clips.set = [](Component& c, const FieldValue& v) {
        const auto& names = std::get<std::vector<std::string>>(v);
        for (const auto& n : names)
            check_clip(c, "clips", n);
        static_cast<C&>(c).clips = names;
        return true;
    };
    clips.get = [](const Component& c) -> FieldValue { return static_cast<const C&>(c).clips; };
    FieldInfo clip{"clip", FieldKind::String, {}, {}, {}, {}};
    clip.set = [](Component& c, const FieldValue& v) {
        const auto& name = std::get<std::string>(v);
        check_clip(c, "clip", name);
        static_cast<C&>(c).clip = name;
        return true;
    };
    clip.get = [](const Component& c) -> FieldValue { return static_cast<const C&>(c).clip; };
    info.fields.push_back(std::move(clips));
    info.fields.push_back(std::move(clip));
}

template <class C>
TypeInfo new_type(std::string name) {
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(C);
    info.create = [] { return std::make_shared<C>(); };
    clip_fields<C>(info);
    return info;
}

}  // namespace

void register_animation_components(Registry& registry) {
    TypeInfo animation = new_type<Animation>("Animation");
    TypeBuilder<Animation>(animation).field("play_automatically", &Animation::play_automatically);
    registry.add_type(std::move(animation));

    TypeInfo animator = new_type<Animator>("Animator");
    TypeBuilder<Animator>(animator).field("apply_root_motion", &Animator::apply_root_motion);
    registry.add_type(std::move(animator));
}

}  // namespace brimwell
