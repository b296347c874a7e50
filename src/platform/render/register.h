// Registers the render module's components for the data files and the scenario runner:
// "Camera", "SpriteRenderer", "LineRenderer" and "TextMesh", with their fields by name.
#pragma once

namespace brimwell {

class Registry;

// Camera: orthographic_size, viewport ([x, y, width, height]), depth, ui, background, clear.
// SpriteRenderer: sprite, color, size, material, sorting_order, layer.
// LineRenderer: positions ([x, y, z, x, y, z, ...]), width, color, material, sorting_order,
//   layer, use_world_space, cast_shadows, receive_shadows.
// TextMesh: text, character_size, color, alignment ("left", "center", "right"), bold,
//   material, sorting_order, layer.
void register_render_components(Registry& registry);

}  // namespace brimwell
