/*
 * Teleports by copying the exit's whole position, z included, into the entering object's
 * transform. The exit's handle is resolved anew at each entry.
 */
#include "mechanisms/teleport.h"

#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"

namespace brimwell {

void TeleportInput::on_trigger_enter(GameObject& other) {
    const TeleportOuput* exit = m_output.get();
    if (exit == nullptr) return;
    other.transform().set_position(exit->transform().position());
}

void register_teleports(Registry& r) {
    r.add<TeleportOuput>("TeleportOuput");
    r.add<TeleportInput>("TeleportInput")
        .field("m_output", &TeleportInput::m_output, "TeleportOuput");
}

}  // namespace brimwell
