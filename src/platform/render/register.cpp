/*
 * Passes one registry through each component's own registration function, so a component left out
 * here is not registered by this call.
 */
#include "platform/render/register.h"

#include "platform/render/camera.h"
#include "platform/render/renderers.h"
#include "platform/render/scene_sprite.h"

namespace brimwell {

void register_render_components(Registry& registry) {
    register_camera(registry);
    register_sprite_renderer(registry);
    register_scene_sprite(registry);
    register_line_renderer(registry);
    register_text_mesh(registry);
}

}  // namespace brimwell
