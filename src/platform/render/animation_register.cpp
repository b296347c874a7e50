/*
 * Hands one registry to each component type's own registration function, Animation first, then
 * Animator.
 */
#include "platform/render/animation_register.h"

#include "platform/render/animation.h"
#include "platform/render/animator.h"

namespace brimwell {

void register_animation_components(Registry& registry) {
    register_animation(registry);
    register_animator(registry);
}

}  // namespace brimwell
