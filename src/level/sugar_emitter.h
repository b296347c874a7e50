// The sugar emitter and its grains. After a short pipe animation the emitter pours one grain
// at a time, at most one a frame and `SPAWN_INTERVAL` seconds of game time apart, for as long
// as the session lets it. On level 1 of mode 1 it first shows the tutorial and pours only once
// the player has confirmed it.
#pragma once

#include <cfloat>
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

namespace brimwell {

class Registry;

class edit_particle_generator : public Component {
  public:
    // The scene object "pipe", whose animation "cup_fall" plays before pouring.
    Handle<GameObject> pipe;
    Handle<GameObject> tutorial_Panel;
    // Pouring is armed; set 2 seconds after the pipe animation starts.
    bool wait_ = false;
    float SPAWN_INTERVAL = 0.1f;
    float lastSpawnTime = -FLT_MAX;
    std::int32_t PARTICLE_LIFETIME = 2;
    Vec3 particleForce;
    // The parent under which new grains are placed.
    Handle<GameObject> particlesParent;

    // The tutorial panel's OK button.
    void ok_btn();
    Routine play_anim();
    Routine wait_sugar_fall();

  protected:
    void start() override;
    void update() override;
};

// A grain of the sugar emitter: its colour, which the cups compare with their own, and its life.
class edit_dynamic_particle : public Component {
  public:
    Handle<GameObject> current_image;
    float particleLifeTime = 3;
    float startTime = 0;
    Color m_color{1, 1, 1, 1};
    // Seconds after the grain's start at which it is destroyed.
    float m_dead = 20;

    // Stores the colour and tints the grain's own material with it.
    void changeColor(Color c);
    Color getColor() const { return m_color; }
    void SetLifeTime(float s) { particleLifeTime = s; }
    // Shrinks the grain over its life time; destroys it at the end.
    void ScaleDown();
    // Stretches the grain's picture along its speed.
    void MovementAnimation();

  protected:
    void awake() override;
    void start() override;
    void on_collision_enter(const Collision& contact) override;
};

// The first emitter and its grains.
void register_sugar_emitter(Registry& registry);

}  // namespace brimwell
