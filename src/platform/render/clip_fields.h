// The "clips" and "clip" fields of the clip players (Animation, Animator) for the data files:
// the clips a player may play and the one it plays by itself, each read when the data sets it.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/registry.h"

namespace brimwell {

class Component;

// Reads the clip now, so that data naming a broken clip fails where it is read: a DataError
// naming the object, the type's field and the clip. An empty name is no clip and passes.
void check_clip(Component& c, const std::string& field, const std::string& name);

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

}  // namespace brimwell
