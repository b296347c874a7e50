/*
 * Turns the first touch or a mouse press into a test for a collider under that point, and sets the
 * shared `move` flag on a hit. `update` picks the input by the `platform` field, and `checkTouch`
 * does the test for both. Nothing here clears the flag again except `awake`.
 */
#include "mechanisms/control_line.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace brimwell {

RunPlatform running_platform() {
#if defined(__ANDROID__)
    return RunPlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return RunPlatform::IPhone;
#else
    return RunPlatform::Desktop;
#endif
}

void control_line::awake() {
    // A new level starts with its moving line at rest, whatever an earlier level did.
    move = false;
}

void control_line::update() {
    const Input* input = engine().system<Input>();
    if (input == nullptr) return;
    switch (platform) {
        case RunPlatform::Android:
        case RunPlatform::IPhone: {
            // Only the first touch, in the frame it began, counts.
            if (input->touch_count() == 0) return;
            const Touch& first = input->touches().front();
            if (first.phase != TouchPhase::Began) return;
            // Touch and mouse positions are both passed in screen coordinates; `checkTouch`
            // converts them.
            checkTouch({first.position.x, first.position.y, 0});
            break;
        }
        case RunPlatform::Desktop:
            if (!input->mouse_went_down()) return;
            checkTouch({input->mouse_position().x, input->mouse_position().y, 0});
            break;
    }
}

void control_line::checkTouch(Vec3 pos) {
    const Camera* cam = Camera::main(engine());
    const PhysicsWorld* physics = engine().system<PhysicsWorld>();
    if (cam == nullptr || physics == nullptr) return;
    const Vec3 p = cam->screen_to_world({pos.x, pos.y});
    // The hit is not compared with this object, so another object's collider sets `move` too.
    const Collider2D* hit = physics->overlap_point({p.x, p.y});
    if (hit == nullptr) return;
    move = true;
    log::write(move ? "true" : "false");
    log::write(hit->game_object().name());
}

void register_control_line(Registry& r) {
    r.add<control_line>("control_line")
        .enum_field("platform", &control_line::platform, {"android", "iphone", "desktop"});
    // `move` is shared by the whole class, so it is registered as a named value and not as a
    // field.
    r.value("control_line.move", &control_line::move);
}

}  // namespace brimwell
