#include "platform/input/input.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_overlay.h"
#include "platform/ui/button.h"
#include "platform/ui/hit_test.h"

namespace brimwell {

void Input::pointer_down(Vec2 pixel) {
    queued_.push_back({Event::Down, pixel});
}
void Input::pointer_move(Vec2 pixel) {
    queued_.push_back({Event::Move, pixel});
}
void Input::pointer_up(Vec2 pixel) {
    queued_.push_back({Event::Up, pixel});
}

void Input::finger(int id, TouchPhase phase, Vec2 pixel) {
    auto it =
        std::find_if(fingers_.begin(), fingers_.end(), [id](const Touch& t) { return t.id == id; });
    if (phase == TouchPhase::Began || it == fingers_.end()) {
        if (it != fingers_.end()) fingers_.erase(it);
        fingers_.push_back({id, pixel, TouchPhase::Began});
        return;
    }
    it->position = pixel;
    it->phase = phase;
}

void Input::begin_frame(Engine& engine) {
    back_this_frame_ = back_queued_;
    back_queued_ = false;

    const bool was_held = held_;
    went_down_ = went_up_ = false;
    bool moved = false;
    for (const Event& e : queued_) {
        if (e.kind == Event::Down && !held_) {
            held_ = true;
            went_down_ = true;
        } else if (e.kind == Event::Up && held_) {
            held_ = false;
            went_up_ = true;
        }
        if (e.kind == Event::Move && e.pixel.x != position_.x) moved = true;
        if (e.kind == Event::Move && e.pixel.y != position_.y) moved = true;
        position_ = e.pixel;
    }
    queued_.clear();

    // The pointer is touch 0 while it is down, and in the frame it comes up.
    touches_.clear();
    if (held_ || went_up_) {
        TouchPhase phase = TouchPhase::Stationary;
        if (went_down_)
            phase = TouchPhase::Began;
        else if (went_up_)
            phase = TouchPhase::Ended;
        else if (moved && was_held)
            phase = TouchPhase::Moved;
        touches_.push_back({0, position_, phase});
    }
    for (Touch& f : fingers_)
        touches_.push_back(f);
    // A finger's Began and Ended last one frame; it is Stationary until it moves again.
    std::erase_if(fingers_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& f : fingers_)
        f.phase = TouchPhase::Stationary;

    if (!give_to_overlay(engine)) route(engine);
}

bool Input::give_to_overlay(Engine& engine) {
    const RenderSystem* picture = engine.system<RenderSystem>();
    ScreenOverlay* overlay = picture != nullptr ? picture->overlay() : nullptr;
    const bool shown = overlay != nullptr && overlay->takes_input();
    if (shown && back_this_frame_) {
        back_this_frame_ = false;
        overlay->back();
    }
    // A press belongs to what it began on: one that began on the game goes on to the game
    // when the overlay opens, one that began on the overlay stays its own until the release.
    if (went_down_) overlay_owns_press_ = shown;
    overlay_press_ = overlay_owns_press_ && (held_ || went_up_);
    if (!overlay_press_) return false;
    if (went_up_) {
        overlay_owns_press_ = false;
        if (shown) overlay->click(picture->overlay_point(position_));
    }
    // The game sees no touches while the overlay covers it.
    touches_.clear();
    return true;
}

void Input::route(Engine& engine) {
    if (went_down_) {
        world_target_.reset();
        ui_target_.reset();
        if (UiButton* b = ui_hit_test(engine, position_)) {
            ui_target_ = b->game_object().get_handle<UiButton>();
            b->press();
        } else if (!ui_blocks_pointer(engine, position_)) {
            Camera* cam = Camera::main(engine);
            PhysicsWorld* physics = engine.system<PhysicsWorld>();
            if (cam != nullptr && physics != nullptr) {
                const Vec3 p = cam->screen_to_world(position_);
                if (Collider2D* c = physics->overlap_point({p.x, p.y})) {
                    world_target_ = c->game_object().handle();
                    engine.send_mouse(c->game_object(), Engine::kMouseDown);
                }
            }
        }
    } else if (held_) {
        if (GameObject* o = world_target_.get()) engine.send_mouse(*o, Engine::kMouseDrag);
    }
    if (went_up_) {
        if (UiButton* b = ui_target_.get()) {
            b->release(ui_hit_test(engine, position_) == b);
        }
        if (GameObject* o = world_target_.get()) engine.send_mouse(*o, Engine::kMouseUp);
        world_target_.reset();
        ui_target_.reset();
    }
}

void Input::scene_loaded(Engine&) {
    // A press does not carry over into the next scene's objects.
    world_target_.reset();
    ui_target_.reset();
}

}  // namespace brimwell
