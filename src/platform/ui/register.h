// Registers the UI components for the data files, with their fields by name:
//   UiRoot        manual_height
//   UiPanel       depth, alpha
//   UiLabel       text, font_size, color, alignment ("left", "center", "right"), depth
//   UiSprite      sprite_name, width, height, color, depth
//   UiButton      normal_sprite, size, on_click ("TYPE.OPERATION"), target (object path)
//   UiProgressBar value, width, height, back_sprite, fill_sprite, back_color, fill_color,
//                 color, depth
//   UiTextBox     label (path of a UiLabel), size, max_length, depth; operation "focus"
// A button's on_click is checked as the data is read: one that names no registered type or
// operation fails the scene or template. Register the game's scripts in the same registry
// (in any order) before loading data.
#pragma once

namespace brimwell {

class Registry;

void register_ui_components(Registry& registry);

}  // namespace brimwell
