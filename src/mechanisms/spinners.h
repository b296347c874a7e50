// The spinning pieces, turned every frame by the frame's game time, so a paused game holds
// them: `wooden_wheel` turns about its own z axis at 580 degrees per second clockwise, its
// colliders with it; `Rotate` turns about the world's vertical axis at 100 degrees per second,
// narrowing and widening on screen like a turning card.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace brimwell {

class Registry;

class wooden_wheel : public Component {
  protected:
    void update() override;
};

class Rotate : public Component {
  public:
    // The world Euler angles (degrees) the piece is set to; x and z stay as at start.
    Vec3 angle;

  protected:
    void start() override;
    void update() override;
};

void register_spinners(Registry& registry);

}  // namespace brimwell
