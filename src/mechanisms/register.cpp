/*
 * Hands the same registry to each mechanism's own registration function in turn. The names and
 * fields a piece registers stay beside its own code, so adding a group here takes one include and
 * one call.
 */
#include "mechanisms/register.h"

#include "mechanisms/changer.h"
#include "mechanisms/colour_symbol.h"
#include "mechanisms/control_line.h"
#include "mechanisms/move_line.h"
#include "mechanisms/physics_q.h"
#include "mechanisms/spinners.h"
#include "mechanisms/teleport.h"
#include "mechanisms/wind.h"
#include "platform/engine/registry.h"

namespace brimwell {

void register_mechanisms_components(Registry& registry) {
    register_physics_q(registry);
    register_control_line(registry);
    register_move_line(registry);
    register_changers(registry);
    register_colour_symbol(registry);
    register_teleports(registry);
    register_wind(registry);
    register_spinners(registry);
}

}  // namespace brimwell
