// Where a grain's look lives, so that every colour change tints the same renderer.
#pragma once

namespace brimwell {

class GameObject;
class Renderer;

// The renderer that draws a grain: on the grain's own object, else on its picture object
// `picture` (a sugar-emitter grain's current_image) when it has one, else the first one found
// beneath the grain, depth first. nullptr when none draws it.
Renderer* grain_renderer(GameObject& grain, GameObject* picture = nullptr);

}  // namespace brimwell
