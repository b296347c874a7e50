/*
 * Registers Animator for data files: clip_fields adds the fields for clips, and apply_root_motion
 * is bound here directly.
 */
#include "platform/render/animator.h"

#include "platform/engine/registry.h"
#include "platform/render/clip_fields.h"

namespace brimwell {

void register_animator(Registry& registry) {
    auto animator = registry.add<Animator>("Animator");
    clip_fields(animator);
    animator.field("apply_root_motion", &Animator::apply_root_motion);
}

}  // namespace brimwell
