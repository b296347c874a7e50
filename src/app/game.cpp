#include "app/game.h"

#include "ads/register.h"
#include "level/cup_manager.h"
#include "level/register.h"
#include "level/sugar_emitter.h"
#include "level/sugar_maker.h"
#include "mechanisms/register.h"
#include "menu/register.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/physics/register.h"
#include "platform/render/animation_register.h"
#include "platform/render/register.h"
#include "platform/ui/register.h"
#include "progress/register.h"
#include "shell/register.h"

namespace brimwell {

const Registry& game_registry() {
    static const Registry registry = [] {
        Registry r;
        // The platform's parts...
        register_physics_components(r);
        register_render_components(r);
        register_animation_components(r);
        register_ui_components(r);
        // ...and the game's, folder by folder.
        register_progress_values(r);
        register_ads_components(r);
        register_level_components(r);
        register_mechanisms_components(r);
        register_menu_components(r);
        register_shell_components(r);
        return r;
    }();
    return registry;
}

int live_grains(Engine& engine) {
    return GrainCounter(engine.registry()).count(engine);
}

GrainCounter::GrainCounter(const Registry& registry)
    : particle_(registry.find("edit_dynamic_particle")), sugar_(registry.find(typeid(Sugar))) {}

int GrainCounter::count(const Engine& engine) const {
    // One pass over the live components comparing registered types: each live particle, and
    // each live sugar grain whose object holds no particle. The type is read first, so that the
    // components of other types (most of them) cost one load each.
    int n = 0;
    for (const Component* c : engine.live_components()) {
        if (c == nullptr) continue;
        const TypeInfo* type = c->type();
        if (type == nullptr || (type != particle_ && type != sugar_)) continue;
        if (c->game_object().is_destroyed()) continue;
        if (type == particle_) {
            ++n;
            continue;
        }
        bool has_particle = false;
        for (const auto& other : c->game_object().components()) {
            if (other->type() == particle_) {
                has_particle = true;
                break;
            }
        }
        if (!has_particle) ++n;
    }
    return n;
}

}  // namespace brimwell
