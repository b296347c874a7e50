// Playing animation clips on scene objects: the star pop-ins of a won level, the pipe's
// "cup_fall", the moving line's "curve_1". A player holds the names of the clips it may play
// and plays one at a time; the AnimationSystem moves every playing clip on in the frame's
// animation phase (after the updates and timed sequences) by the frame's scaled game time, so
// a paused game holds every animation where it is.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/render/animation_clip.h"

namespace brimwell {

class GameObject;
class Tinted;

// What Animation and Animator share: the clips by name, play and stop, and applying the
// playing clip to the object and its descendants.
class ClipPlayer : public Component {
  public:
    // The clips this player may play, by name (data/animations/NAME.json).
    std::vector<std::string> clips;
    // The default clip: played when the player is enabled (as its kind says) and by play().
    // It may be played whether or not `clips` lists it.
    std::string clip;

    // Plays the clip from its start; a clip that plays already runs on and is not restarted.
    // Any other clip of this player stops where it is. False, with an "Error" log line, when
    // the player is inactive or disabled, the name is not one of its clips, or the clip's file
    // is missing or broken. The clip's first pose is applied in this frame's animation phase.
    bool play(std::string_view name);
    bool play() { return play(clip); }
    // Stops the clip if it plays, leaving the objects as the last frame put them.
    void stop(std::string_view name);
    void stop();
    bool is_playing(std::string_view name) const;
    bool is_playing() const { return state_.has_value(); }
    // Seconds into the playing clip, 0 when none plays.
    double time() const { return state_ ? state_->time : 0.0; }

    // The animation phase: moves the playing clip on by `dt` seconds and applies it; a clip
    // that began since the last phase shows its first pose and moves on from the next. A clip
    // played once holds its last key and stops. Called by AnimationSystem; cost: one sample
    // per track.
    void advance(float dt);

  protected:
    // Root motion: the position track of the player's own object moves it by the clip's
    // change of position since the last frame instead of setting it, so the motion starts
    // wherever the object stands. Read at every frame.
    virtual bool root_motion() const { return false; }
    // Whether enabling the player plays its default clip.
    virtual bool plays_when_enabled() const = 0;

    void on_enable() override;
    void on_disable() override;

  private:
    friend class AnimationSystem;

    // A track's object, and for a colour track the coloured component found on it when the
    // clip began, so that each frame need not look for it again. It stays good while the
    // object lives (an object keeps its components until it goes, and new ones come after).
    struct Target {
        Handle<GameObject> object;
        Tinted* tint = nullptr;
    };
    struct State {
        std::shared_ptr<const Clip> clip;
        double time = 0;
        bool fresh = true;  // began since the last animation phase
        // One per track, empty when unresolved. Shared: the frame's copy of the state and a
        // replay of the same clip onto the same objects take it as it is.
        std::shared_ptr<const std::vector<Target>> targets;
    };

    bool may_play(std::string_view name) const;
    void apply(const State& s, double previous, int wraps);

    std::optional<State> state_;
    // The clip last played and its targets, kept for a replay (a moving line restarts its
    // control's clip every frame).
    std::shared_ptr<const Clip> last_clip_;
    std::shared_ptr<const std::vector<Target>> last_targets_;
    bool enrolled_ = false;  // in the AnimationSystem's list
};

// The legacy animation player (registered as "Animation"): clips by name, and the default
// clip played whenever the object is shown when `play_automatically` is set. Positions are
// always the clip's own (no root motion).
class Animation : public ClipPlayer {
  public:
    bool play_automatically = true;

  protected:
    bool plays_when_enabled() const override { return play_automatically; }
};

class Registry;

void register_animation(Registry& registry);

}  // namespace brimwell
