// An engine system is a part of the platform that takes its turn in every frame: input
// before the physics, the physics steps, animations after the updates, rendering at the end.
// The physics, input, animation and render seams plug in as systems.
#pragma once

namespace brimwell {

class Engine;
class GameObject;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // Input of the frame, before anything else.
    virtual void begin_frame(Engine&) {}
    // One fixed physics step of `dt` seconds of game time, with its contact calls.
    virtual void physics_step(Engine&, float /*dt*/) {}
    // After the updates and the timed sequences: animations.
    virtual void after_update(Engine&) {}
    // The picture of the frame.
    virtual void render(Engine&) {}
    // The scene changed; objects that did not survive are gone.
    virtual void scene_loaded(Engine&) {}
};

}  // namespace brimwell
