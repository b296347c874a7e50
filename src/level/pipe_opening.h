// How both emitters open a level: they find the scene's "pipe" and "tutorial-Panel" at start,
// play the pipe's "cup_fall" a frame after the opening begins (their sequence "play_anim"),
// and may pour `kPipeSettleSeconds` of game time after that (their sequence "wait_sugar_fall").
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/handle.h"

namespace brimwell {

// Game seconds from the pipe's animation starting to the first grain being allowed.
inline constexpr float kPipeSettleSeconds = 2;

// The scene's pipe and tutorial panel, each an empty handle when the scene lacks it.
inline void find_pipe_objects(Engine& engine, Handle<GameObject>& pipe,
                              Handle<GameObject>& tutorial_panel) {
    pipe = engine.find_handle("pipe");
    tutorial_panel = engine.find_handle("tutorial-Panel");
}

}  // namespace brimwell
