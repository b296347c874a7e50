// Input of the frame, as scripts read it: touches with their phases (on a desktop the mouse
// is touch 0), the mouse button and position, and the back key (Escape on a desktop, the
// Android back key on a phone). The platform reports events between frames; at the start of
// each frame the input system turns them into this frame's state and routes the pointer:
// a press on a UI widget goes to the UI, any other press to the world object whose collider
// lies under it, which then gets on_mouse_down, on_mouse_drag in every later frame while the
// press lasts (also outside its collider), and on_mouse_up on the release. While the render
// system's screen overlay is shown (the desktop host's splash or leaderboards), a press that
// begins goes to the overlay until its release, and so does the back key; scripts see neither.
#pragma once

#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/system.h"

namespace brimwell {

class GameObject;
class UiButton;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    Vec2 position;  // screen pixels, x right, y down from the top left
    TouchPhase phase = TouchPhase::Began;
};

class Input : public EngineSystem {
  public:
    // ---- Reported by the platform (the window loop, the Android host, the runner) ----------
    void pointer_down(Vec2 pixel);
    void pointer_move(Vec2 pixel);
    void pointer_up(Vec2 pixel);
    // A touch of a finger other than the first (the first finger is the pointer).
    void finger(int id, TouchPhase phase, Vec2 pixel);
    void press_back() { back_queued_ = true; }

    // ---- This frame's state, for scripts ----------------------------------------------------
    bool back_pressed() const { return back_this_frame_; }
    // Touches down in this frame, the pointer first.
    const std::vector<Touch>& touches() const { return touches_; }
    int touch_count() const { return static_cast<int>(touches_.size()); }
    // The left mouse button (the pointer) is held / went down / went up in this frame.
    bool mouse_held() const { return held_ && !overlay_press_; }
    bool mouse_went_down() const { return went_down_ && !overlay_press_; }
    bool mouse_went_up() const { return went_up_ && !overlay_press_; }
    Vec2 mouse_position() const { return position_; }
    // The world object that took the current press, if any.
    GameObject* pressed_object() const { return world_target_.get(); }

    void begin_frame(Engine& engine) override;
    void scene_loaded(Engine& engine) override;

  private:
    struct Event {
        enum Kind { Down, Move, Up } kind;
        Vec2 pixel;
    };
    void route(Engine& engine);
    // Hands the press and the back key to a shown screen overlay; true when the overlay took
    // this frame's pointer.
    bool give_to_overlay(Engine& engine);

    std::vector<Event> queued_;
    std::vector<Touch> fingers_;  // other fingers, as last reported
    std::vector<Touch> touches_;
    bool back_queued_ = false;
    bool back_this_frame_ = false;
    bool held_ = false;
    bool went_down_ = false;
    bool went_up_ = false;
    bool overlay_owns_press_ = false;  // the current press began on the screen overlay
    bool overlay_press_ = false;       // this frame's pointer belongs to the overlay
    Vec2 position_;
    Handle<GameObject> world_target_;
    Handle<UiButton> ui_target_;
};

}  // namespace brimwell
