// Teleports: whatever enters an entry's trigger area is moved to its exit, keeping its
// velocity, spin and rotation. The exit only marks the place.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace brimwell {

class Registry;

class TeleportOuput : public Component {};

class TeleportInput : public Component {
  public:
    // The exit; an entry without one does nothing.
    Handle<TeleportOuput> m_output;

  protected:
    void on_trigger_enter(GameObject& other) override;
};

void register_teleports(Registry& registry);

}  // namespace brimwell
