// Registers the animation components for the data files: "Animation" (fields clips,
// play_automatically, clip) and "Animator" (fields clips, clip, apply_root_motion). Clip names
// written in data are loaded as the data is read, so a missing or broken clip file fails the
// scene or template that names it (and shows in --check-data).
#pragma once

namespace brimwell {

class Registry;

void register_animation_components(Registry& registry);

}  // namespace brimwell
