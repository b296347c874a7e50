#include "level/register.h"

#include "level/cam_set.h"
#include "level/cup.h"
#include "level/cup_look.h"
#include "level/cup_manager.h"
#include "level/level_number.h"
#include "level/sugar_emitter.h"
#include "level/sugar_maker.h"
#include "platform/engine/registry.h"
#include "platform/render/renderers.h"

namespace brimwell {

void register_level_components(Registry& r) {
    r.add<cup_manager>("cup_manager")
        .field("leaderboardname", &cup_manager::leaderboardname)
        .field("flag", &cup_manager::flag)
        .field("set_prompt", &cup_manager::set_prompt)
        .field("is_login", &cup_manager::is_login)
        .field("get_key", &cup_manager::get_key)
        .field("a", &cup_manager::a)
        .field("time_counter", &cup_manager::time_counter)
        .field("time_counter_sec", &cup_manager::time_counter_sec)
        .field("slider_var", &cup_manager::slider_var)
        .op("pause", &cup_manager::pause)
        .op("resume", &cup_manager::resume)
        .op("replay", &cup_manager::replay)
        .op("replay1", &cup_manager::replay1)
        .op("menu", &cup_manager::menu)
        .op("next_level", &cup_manager::next_level)
        .op("skip", &cup_manager::skip)
        .op("ok_buy_btn", &cup_manager::ok_buy_btn)
        .op("cancel", &cup_manager::cancel);
    r.value("cup_manager.cupCount", &cup_manager::cupCount);
    r.value("cup_manager.stop_line", &cup_manager::stop_line);
    r.value("cup_manager.sugar_count", &cup_manager::sugar_count);
    r.value("cup_manager.sugar_s", &cup_manager::sugar_s);
    r.value("cup_manager.slider_bool", &cup_manager::slider_bool);
    r.value("cup_manager.start_time_1st_level", &cup_manager::start_time_1st_level);
    r.value("cup_manager.stop_sugar", &cup_manager::stop_sugar);

    r.add<camSet>("camSet")
        .field("UnitsSize", &camSet::UnitsSize)
        .enum_field("constraint", &camSet::constraint, {"landscape", "portrait"})
        .field("targetaspect", &camSet::targetaspect)
        .field("is_set", &camSet::is_set)
        .field("gizmo_color", &camSet::gizmo_color);

    r.add<edit_particle_generator>("edit_particle_generator")
        .field("wait_", &edit_particle_generator::wait_)
        .field("SPAWN_INTERVAL", &edit_particle_generator::SPAWN_INTERVAL)
        .field("PARTICLE_LIFETIME", &edit_particle_generator::PARTICLE_LIFETIME)
        .field("particleForce", &edit_particle_generator::particleForce)
        .field("particlesParent", &edit_particle_generator::particlesParent)
        .op("ok_btn", &edit_particle_generator::ok_btn);

    r.add<edit_dynamic_particle>("edit_dynamic_particle")
        .field("current_image", &edit_dynamic_particle::current_image)
        .field("particleLifeTime", &edit_dynamic_particle::particleLifeTime)
        .field("startTime", &edit_dynamic_particle::startTime)
        .field("m_color", &edit_dynamic_particle::m_color)
        .field("m_dead", &edit_dynamic_particle::m_dead);

    r.add<Cup>("Cup")
        .field("m_need", &Cup::m_need)
        .field("m_text", &Cup::m_text, "TextMesh")
        .field("m_color", &Cup::m_color)
        .field("m_cup", &Cup::m_cup, "SpriteRenderer")
        .field("m_complete", &Cup::m_complete);

    r.add<LevelNumber>("LevelNumber");

    r.add<CupLook>("CupLook")
        .field("m_fill", &CupLook::m_fill, "SpriteRenderer")
        .field("m_sparkle", &CupLook::m_sparkle, "SpriteRenderer")
        .field("fill_width", &CupLook::fill_width)
        .field("fill_bottom", &CupLook::fill_bottom)
        .field("fill_height", &CupLook::fill_height);

    // The second emitter and its grains.
    register_sugar_maker(r);
}

}  // namespace brimwell
