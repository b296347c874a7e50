#include "app/game.h"

#include "ads/ad_engine.h"
#include "level/cup_manager.h"
#include "mechanisms/register.h"
#include "menu/register.h"
#include "platform/engine/registry.h"
#include "platform/physics/register.h"
#include "platform/render/animation_register.h"
#include "platform/render/register.h"
#include "platform/ui/register.h"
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
        register_ads_components(r);
        register_level_components(r);
        register_mechanisms_components(r);
        register_menu_components(r);
        register_shell_components(r);
        return r;
    }();
    return registry;
}

}  // namespace brimwell
