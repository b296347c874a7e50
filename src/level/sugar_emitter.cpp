/*
 * Pours grains into the level and controls how long each one lasts. The opening is a chain:
 * `start` or `ok_btn` launches `play_anim`, which launches `wait_sugar_fall`, which sets `wait_`.
 * From then on `update` makes grains for as long as the session's shared `stop_sugar` flag is
 * true. The emitter also shares the sugar count and the line flags with `cup_manager`. A grain is
 * destroyed on touching the boundary, or by a timer set at its start.
 */
#include "level/sugar_emitter.h"

#include <cmath>

#include "level/cup_manager.h"
#include "level/grain_picture.h"
#include "level/pipe_opening.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animation.h"
#include "platform/render/renderers.h"
#include "progress/current_level.h"

namespace brimwell {

// ---- The emitter ------------------------------------------------------------------------------

void edit_particle_generator::start() {
    find_pipe_objects(engine(), pipe, tutorial_Panel);

    auto hide_tutorial = [&] {
        if (tutorial_Panel) tutorial_Panel->set_active(false);
    };
    if (CurrentLevel::level_ != 1) {
        hide_tutorial();
        start_routine("play_anim", play_anim());
        return;
    }
    // Level 1 opens differently in each mode. Mode 1 waits for the tutorial's OK, while modes 2 to
    // 4 start the opening at once and set `stop_line` here, which in mode 1 is left to `ok_btn`.
    // Mode 2 does not touch the panel.
    switch (CurrentLevel::mode_no) {
        case 1:
            tutorial_Panel->set_active(true);
            // `wait_` can be set by scene data, so it is cleared here to hold the pour until the
            // opening that `ok_btn` starts has run.
            wait_ = false;
            break;
        case 2:
            start_routine("play_anim", play_anim());
            cup_manager::stop_line = true;
            break;
        case 3:
        case 4:
            hide_tutorial();
            start_routine("play_anim", play_anim());
            cup_manager::stop_line = true;
            break;
        default:
            break;  // no mode chosen: the emitter never pours
    }
}

void edit_particle_generator::ok_btn() {
    start_routine("play_anim", play_anim());
    tutorial_Panel->set_active(false);
    cup_manager::stop_line = true;
    cup_manager::start_time_1st_level = true;
}

Routine edit_particle_generator::play_anim() {
    // A frame, the pipe's "cup_fall", then the wait before the first grain. (Written in each
    // emitter: clang's coverage build fails on a shared coroutine for it.)
    co_await next_frame();
    // Needs the scene's "pipe" with an `Animation`; the settling time counts from here.
    pipe->require<Animation>().play("cup_fall");
    start_routine("wait_sugar_fall", wait_sugar_fall());
}

Routine edit_particle_generator::wait_sugar_fall() {
    co_await seconds(kPipeSettleSeconds);
    wait_ = true;
}

void edit_particle_generator::update() {
    // `stop_sugar` must be true for pouring, despite its name; `sugar_slider` clears it when the
    // sugar bar is empty.
    if (!cup_manager::stop_sugar || !wait_) return;
    const float now = static_cast<float>(engine().clock().time);
    // `lastSpawnTime` starts at -FLT_MAX, so the first grain is not held back. With an interval of
    // 0.1, a grain made at 5.0 is followed by one in the first frame later than 5.1; intervals
    // missed in a slow frame are not made up.
    if (!(now > lastSpawnTime + SPAWN_INTERVAL)) return;
    if (cup_manager::sugar_s) {
        --cup_manager::sugar_count;
        cup_manager::slider_bool = true;
    }
    GameObject* grain = engine().instantiate("dp");
    if (grain == nullptr) return;
    grain->require<Rigidbody2D>().add_force({particleForce.x, particleForce.y});
    // Replaces the grain's default of 3 with the emitter's value. This is the time `ScaleDown`
    // shrinks over, separate from `m_dead`.
    grain->require<edit_dynamic_particle>().particleLifeTime =
        static_cast<float>(PARTICLE_LIFETIME);
    grain->transform().set_position(transform().position());
    if (GameObject* parent = particlesParent.get()) grain->set_parent(parent, true);
    lastSpawnTime = now;
}

// ---- The grain --------------------------------------------------------------------------------

void edit_dynamic_particle::awake() {
    if (auto* body = game_object().get_component<Rigidbody2D>()) body->set_gravity_scale(1);
}

void edit_dynamic_particle::start() {
    // Clears away a grain that comes to rest without ever meeting the boundary.
    engine().destroy(game_object(), m_dead);
}

void edit_dynamic_particle::on_collision_enter(const Collision& contact) {
    // The tag is matched exactly as spelled here, so boundary objects in the scenes must carry
    // "boundry". The early return keeps these hits silent.
    if (contact.other != nullptr && contact.other->tag() == "boundry") {
        engine().destroy(game_object());
        return;
    }
    // A grain landing on a line or a piece (not on another grain) adds to the pour's patter.
    if (contact.other != nullptr &&
        contact.other->get_component<edit_dynamic_particle>() == nullptr) {
        audio::grain_landed();
    }
}

void edit_dynamic_particle::changeColor(Color c) {
    // Stored even when there is no renderer to tint, so the colour the cups compare does not
    // depend on the picture.
    m_color = c;
    if (Renderer* r = grain_renderer(game_object(), current_image.get())) r->material().color = c;
}

void edit_dynamic_particle::ScaleDown() {
    // The share of life left, on the game clock: with `startTime` 4 and a life of 2, time 5 gives
    // 0.5, and at time 6 the grain is destroyed.
    const float t = 1 - (static_cast<float>(engine().clock().time) - startTime) / particleLifeTime;
    if (t <= 0) {
        engine().destroy(game_object());
        return;
    }
    transform().set_local_scale({t, t, 0});
}

void edit_dynamic_particle::MovementAnimation() {
    const auto* body = game_object().get_component<Rigidbody2D>();
    if (body == nullptr || !current_image) return;
    const Vec2 v = body->velocity();
    current_image->transform().set_local_scale(
        {1 + std::fabs(v.x) / 30, 1, 1 + std::fabs(v.y) / 30});
}

// These names are the ones scene data uses. `pipe` and `tutorial_Panel` are not among them because
// `start` finds them by object name.
void register_sugar_emitter(Registry& r) {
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
}

}  // namespace brimwell
