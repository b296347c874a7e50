// Wind zones: a sugar-emitter grain ("dp(Clone)") that enters one gets a push of one physics
// step, once per entry: `wind` lifts it with a force of 1100 up, `wind1` drives it with 300
// to the right. Other objects pass through unpushed.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace brimwell {

class Registry;

// Adds `force` for one physics step to the body of `grain` when it is a sugar-emitter grain.
void push_grain(GameObject& grain, Vec2 force);

class wind : public Component {
  protected:
    void on_trigger_enter(GameObject& other) override { push_grain(other, {0, 1100}); }
};

class wind1 : public Component {
  protected:
    void on_trigger_enter(GameObject& other) override { push_grain(other, {300, 0}); }
};

void register_wind(Registry& registry);

}  // namespace brimwell
