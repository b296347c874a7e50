// The registry of every component type and class-wide value of the program, built once.
#pragma once

#include "platform/physics/physics_world.h"

namespace brimwell {

class Engine;
class Registry;
struct TypeInfo;

// The physics of every level. A view is 70 units across, so gravity is stronger than Earth's
// in those units: sugar should pour and roll briskly, not drift.
inline PhysicsWorldDef game_physics() {
    PhysicsWorldDef def;
    def.gravity = {0, -30};
    return def;
}

// The game's registry. Built on first use, before any class-wide value changes, so that the
// values it records as first values are the program's starting ones.
const Registry& game_registry();

// Live grains of either emitter (a grain that carries both emitters' scripts counts once).
int live_grains(Engine& engine);

// Counts live grains as live_grains does, with the grains' types looked up once: the frame
// meter counts them every frame. The registry must outlive it.
class GrainCounter {
  public:
    explicit GrainCounter(const Registry& registry);
    int count(const Engine& engine) const;

  private:
    const TypeInfo* particle_;
    const TypeInfo* sugar_;
};

}  // namespace brimwell
