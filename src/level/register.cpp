/*
 * Passes one registry to the register function of each component family in turn, so that scene
 * data can create them; a new level component needs its own call here.
 */
#include "level/register.h"

#include "level/cam_set.h"
#include "level/cup.h"
#include "level/cup_look.h"
#include "level/cup_manager.h"
#include "level/level_number.h"
#include "level/sugar_emitter.h"
#include "level/sugar_maker.h"

namespace brimwell {

void register_level_components(Registry& registry) {
    register_cup_manager(registry);
    register_cam_set(registry);
    register_sugar_emitter(registry);
    register_cup(registry);
    register_level_number(registry);
    register_cup_look(registry);
    // The second emitter and its grains.
    register_sugar_maker(registry);
}

}  // namespace brimwell
