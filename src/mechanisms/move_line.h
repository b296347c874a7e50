// A moving line: once the player has touched the level (control_line::move), it switches to
// its second look and plays the clip "curve_1" of the level's control object "green_control",
// which carries the line along its curve; each frame's request stops the clip a second later,
// so the line comes to rest where the clip has taken it.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

namespace brimwell {

class Registry;
class SpriteRenderer;

class move_line : public Component {
  public:
    // The sprite shown once the line moves.
    std::string sprite2;
    // The line's own sprite renderer, taken at scene start.
    Handle<SpriteRenderer> spriteRenderer;
    // The scene object "green_control", found at scene start; its animation player holds
    // the clip "curve_1".
    Handle<GameObject> control_1;

    // Waits 1 second of game time, then stops the clip.
    Routine AutoChanging();
    // Stops "curve_1" on `control_1`.
    void stop_anim();

  protected:
    void awake() override;
    void start() override;
    void update() override;
};

void register_move_line(Registry& registry);

}  // namespace brimwell
