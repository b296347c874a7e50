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
    std::size_t n = engine.count_components("edit_dynamic_particle");
    for (const Sugar* s : engine.all_components<Sugar>()) {
        if (s->game_object().get_component<edit_dynamic_particle>() == nullptr) ++n;
    }
    return static_cast<int>(n);
}

}  // namespace brimwell
