// How both emitters open a level: they find the scene's "pipe" and "tutorial-Panel" at start,
// play the pipe's "cup_fall" a frame after the opening begins (their sequence "play_anim"),
// and may pour `kPipeSettleSeconds` of game time after that (their sequence "wait_sugar_fall").
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/render/animation.h"

namespace brimwell {

// Game seconds from the pipe's animation starting to the first grain being allowed.
inline constexpr float kPipeSettleSeconds = 2;

// The scene's pipe and tutorial panel, each an empty handle when the scene lacks it.
inline void find_pipe_objects(Engine& engine, Handle<GameObject>& pipe,
                              Handle<GameObject>& tutorial_panel) {
    pipe = engine.find_handle("pipe");
    tutorial_panel = engine.find_handle("tutorial-Panel");
}

// The body of an emitter's "play_anim": a frame, the pipe's "cup_fall", then the emitter's
// own "wait_sugar_fall". A scene without a pipe ends the sequence there.
template <class Emitter>
Routine play_pipe_opening(Emitter& emitter) {
    co_await next_frame();
    emitter.pipe->template require<Animation>().play("cup_fall");
    emitter.start_routine("wait_sugar_fall", emitter.wait_sugar_fall());
}

}  // namespace brimwell
