#include "mechanisms/spinners.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace brimwell {

void wooden_wheel::update() {
    transform().rotate_z(-580 * engine().clock().delta_time);
}

void Rotate::start() {
    angle = transform().euler_angles();
}

void Rotate::update() {
    // Kept within one turn, so that a level left running for hours turns as smoothly as at
    // its start.
    angle.y = std::fmod(angle.y + 100 * engine().clock().delta_time, 360.0f);
    transform().set_euler_angles(angle);
}

void register_spinners(Registry& r) {
    r.add<wooden_wheel>("wooden_wheel");
    r.add<Rotate>("Rotate").field("angle", &Rotate::angle);
}

}  // namespace brimwell
