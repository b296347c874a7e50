// The animation controller (registered as "Animator"): plays its default clip whenever it is
// enabled (at scene start and each time its object is shown again), through the same clip
// machinery as Animation, and owns the root-motion switch. Level set-up switches root motion
// off on every controller so that clips place objects where the clip says.
#pragma once

#include "platform/render/animation.h"

namespace brimwell {

class Animator : public ClipPlayer {
  public:
    // On: the clip's position track on this object moves it relative to where it stood when
    // the clip began (each frame adds the clip's change of position). Off: the track sets the
    // local position to the clip's values. Other properties are always set as keyed.
    bool apply_root_motion = true;

  protected:
    bool root_motion() const override { return apply_root_motion; }
    bool plays_when_enabled() const override { return true; }
};

class Registry;

void register_animator(Registry& registry);

}  // namespace brimwell
