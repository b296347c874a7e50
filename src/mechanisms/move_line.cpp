/*
 * Carries the line from rest into motion through the shared switch control_line::move. awake
 * clears the switch, start takes the handles, and update returns at once until the switch is set.
 * After that, every update asks for the clip, sets the second sprite and starts AutoChanging,
 * which waits one second and then calls stop_anim.
 */
#include "mechanisms/move_line.h"

#include "mechanisms/control_line.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"
#include "platform/render/animation.h"
#include "platform/render/renderers.h"

namespace brimwell {
namespace {

constexpr const char* kClip = "curve_1";

}  // namespace

void move_line::awake() {
    // A level starts with its line at rest, whatever an earlier level did.
    control_line::move = false;
}

void move_line::start() {
    spriteRenderer = game_object().get_handle<SpriteRenderer>();
    control_1 = engine().find_handle("green_control");
    if (!control_1) log::write("Error move_line: the scene has no object \"green_control\"");
}

void move_line::update() {
    if (!control_line::move) return;
    log::write("jkd");
    // The handle is resolved at each use. A missing control object or a missing ClipPlayer skips
    // only the animation, and the sprite below still changes.
    if (GameObject* control = control_1.get()) {
        if (auto* player = control->get_component<ClipPlayer>()) player->play(kClip);
    }
    if (SpriteRenderer* r = spriteRenderer.get()) r->sprite = sprite2;
    start_routine("AutoChanging", AutoChanging());
}

Routine move_line::AutoChanging() {
    co_await seconds(1);
    stop_anim();
}

void move_line::stop_anim() {
    if (GameObject* control = control_1.get()) {
        if (auto* player = control->get_component<ClipPlayer>()) player->stop(kClip);
    }
}

void register_move_line(Registry& r) {
    r.add<move_line>("move_line")
        .field("sprite2", &move_line::sprite2)
        .field("spriteRenderer", &move_line::spriteRenderer, "SpriteRenderer")
        .field("control_1", &move_line::control_1)
        .op("stop_anim", &move_line::stop_anim);
}

}  // namespace brimwell
