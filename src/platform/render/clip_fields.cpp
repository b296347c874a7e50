/*
 * Checks a clip name by loading the clip at once through the library of the engine's data folder,
 * turning a ClipError into a DataError that tells where the name was set.
 */
#include "platform/render/clip_fields.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_data.h"
#include "platform/render/animation_clip.h"

namespace brimwell {

void check_clip(Component& c, const std::string& field, const std::string& name) {
    if (name.empty()) return;
    try {
        ClipLibrary::of(c.engine().data().dir()).load(name);
    } catch (const ClipError& e) {
        throw DataError("object \"" + c.game_object().name() + "\": " + std::string(c.type_name()) +
                        "." + field + ": clip \"" + name + "\": " + e.what());
    }
}

}  // namespace brimwell
