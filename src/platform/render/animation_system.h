// The animation phase of the frame. The app adds one AnimationSystem to the engine
// (engine.add_system); every enabled Animation and Animator enrols with the engine's system
// when it is enabled and leaves it when disabled, and the system moves each on by the frame's
// scaled game time after the updates and timed sequences. Without the system, clips can be
// played but never move.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/system.h"

namespace brimwell {

class ClipPlayer;

class AnimationSystem : public EngineSystem {
  public:
    // Advances and applies every enrolled player that is active and enabled. On its first
    // frame it also enrols the players that were enabled before the system was added.
    // Cost: one step per enrolled player, nothing per other component.
    void after_update(Engine& engine) override;

    // Called by players as they are enabled and disabled; safe during the animation phase.
    void enrol(ClipPlayer& player);
    void leave(ClipPlayer& player);
    // Number of enrolled players (tests).
    std::size_t enrolled() const;

  private:
    std::vector<ClipPlayer*> players_;  // null slots are players that left
    bool scanned_ = false;
};

}  // namespace brimwell
