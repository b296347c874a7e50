#include "platform/render/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_data.h"
#include "platform/engine/transform.h"
#include "platform/log/log.h"
#include "platform/render/animation_system.h"
#include "platform/render/clip_fields.h"
#include "platform/render/tinted.h"

namespace brimwell {

namespace {

// Game time adds up frame by frame in floats; a clip whose end is this close counts as ended,
// so that a one-second clip ends after sixty frames of 1/60 s.
constexpr double kEndEpsilon = 1e-6;

// The first match in component order wins, so further coloured components on the same object are
// left alone. Null when there is none.
Tinted* tinted_of(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (auto* t = dynamic_cast<Tinted*>(c.get())) return t;
    }
    return nullptr;
}

}  // namespace

// An empty name would match an empty `clip`, which is why play refuses empty names before asking
// here.
bool ClipPlayer::may_play(std::string_view name) const {
    return name == clip || std::find(clips.begin(), clips.end(), name) != clips.end();
}

bool ClipPlayer::play(std::string_view name) {
    const auto fail = [&](const std::string& why) {
        log::write("Error " + game_object().path() + ": cannot play \"" + std::string(name) +
                   "\": " + why);
        return false;
    };
    if (name.empty()) return fail("no clip named");
    if (!is_active_and_enabled()) return fail("the player is inactive or disabled");
    if (!may_play(name)) return fail("not one of its clips");
    if (state_ && state_->clip->name == name) return true;

    std::shared_ptr<const Clip> loaded;
    try {
        loaded = ClipLibrary::of(engine().data().dir()).load(name);
    } catch (const ClipError& e) {
        return fail(e.what());
    }
    // The track's object and coloured component, as raw pointers until they are kept.
    struct Found {
        GameObject* object;
        Tinted* tint;
    };
    std::vector<Found> found;
    found.reserve(loaded->tracks.size());
    for (std::size_t i = 0; i < loaded->tracks.size(); ++i) {
        const ClipTrack& track = loaded->tracks[i];
        GameObject* target =
            track.path.empty() ? &game_object() : game_object().find_path(track.path);
        Tinted* tint = nullptr;
        if (target == nullptr) {
            log::write("Error " + game_object().path() + ": clip \"" + loaded->name + "\" track " +
                       std::to_string(i) + ": no object at \"" + track.path + "\"");
        } else if (track.property == ClipProperty::Color &&
                   (tint = tinted_of(*target)) == nullptr) {
            log::write("Error " + game_object().path() + ": clip \"" + loaded->name + "\" track " +
                       std::to_string(i) + ": " + target->path() + " has nothing coloured");
        }
        found.push_back({target, tint});
    }
    // The same clip onto the same live objects takes the targets of its last play as they are.
    bool same = last_clip_ == loaded && last_targets_ && last_targets_->size() == found.size();
    for (std::size_t i = 0; same && i < found.size(); ++i) {
        const Target& last = (*last_targets_)[i];
        same = last.object.get() == found[i].object && last.tint == found[i].tint;
    }
    if (!same) {
        auto targets = std::make_shared<std::vector<Target>>();
        targets->reserve(found.size());
        for (const Found& f : found)
            targets->push_back(
                {f.object != nullptr ? f.object->handle() : Handle<GameObject>(), f.tint});
        last_clip_ = loaded;
        last_targets_ = std::move(targets);
    }
    State s;
    s.clip = loaded;
    s.targets = last_targets_;
    state_ = std::move(s);
    return true;
}

void ClipPlayer::stop(std::string_view name) {
    if (is_playing(name)) state_.reset();
}

// The remembered clip and targets stay, so a replay can reuse them.
void ClipPlayer::stop() {
    state_.reset();
}

bool ClipPlayer::is_playing(std::string_view name) const {
    return state_.has_value() && state_->clip->name == name;
}

void ClipPlayer::advance(float dt) {
    if (!state_) return;
    State& s = *state_;
    const Clip& c = *s.clip;
    const double previous = s.time;
    int wraps = 0;
    // The first phase ignores `dt` and shows time 0, even while the game is paused. `previous` is
    // 0 too, so root motion adds nothing.
    if (s.fresh) {
        s.fresh = false;
    } else if (dt <= 0) {
        return;  // a paused game holds the pose, and touches no placement
    } else {
        s.time += dt;
        if (c.loop) {
            if (s.time + kEndEpsilon >= c.length) {
                // With length 1, time 0.9 and dt 2.3 the clock reaches 3.2: n is 3 and the time
                // becomes 0.2. A clock stopping just short, at 0.9999999, counts as one wrap, and
                // the max turns the tiny negative rest into 0.
                const double n = std::floor((s.time + kEndEpsilon) / c.length);
                wraps = static_cast<int>(n);
                s.time = std::max(0.0, s.time - n * c.length);
            }
        } else if (s.time + kEndEpsilon >= c.length) {
            // Set to the exact end, so the last key is sampled and the end test below holds.
            s.time = c.length;
        }
    }
    // A coloured component is free to play or stop clips of this player while it is set, so
    // the frame works on its own copy of the state.
    const State now = s;
    apply(now, previous, wraps);
    // The state is read again because apply may have stopped the clip or started another, which
    // must not be reset here. `c` is still valid because `now` shares ownership of the clip.
    if (!c.loop && now.time >= c.length && state_ && state_->clip == now.clip) state_.reset();
}

void ClipPlayer::apply(const State& s, double previous, int wraps) {
    const Clip& c = *s.clip;
    const bool moves_by_root = root_motion();
    for (std::size_t i = 0; i < c.tracks.size(); ++i) {
        const Target& to = (*s.targets)[i];
        GameObject* target = to.object.get();
        if (target == nullptr) continue;
        const ClipTrack& track = c.tracks[i];
        Transform& t = target->transform();
        switch (track.property) {
            case ClipProperty::Position:
                if (track.path.empty() && moves_by_root) {
                    // The clip's change since the last frame (none in its first frame), so the
                    // motion starts wherever the object stands.
                    Vec3 change;
                    if (wraps == 0) {
                        change = track.sample_vec3(s.time) - track.sample_vec3(previous);
                    } else {
                        const Vec3 start = track.sample_vec3(0);
                        const Vec3 end = track.sample_vec3(c.length);
                        change = (end - track.sample_vec3(previous)) +
                                 (end - start) * static_cast<float>(wraps - 1) +
                                 (track.sample_vec3(s.time) - start);
                    }
                    if (change != Vec3{}) t.set_local_position(t.local_position() + change);
                } else {
                    t.set_local_position(track.sample_vec3(s.time));
                }
                break;
            case ClipProperty::Rotation:
                t.set_local_euler_angles(track.sample_vec3(s.time));
                break;
            case ClipProperty::Scale:
                t.set_local_scale(track.sample_vec3(s.time));
                break;
            case ClipProperty::Color:
                // Found when the clip began (the object lives, so it does), else looked for.
                if (Tinted* tint = to.tint != nullptr ? to.tint : tinted_of(*target))
                    tint->set_color(track.sample_color(s.time));
                break;
        }
    }
}

void ClipPlayer::on_enable() {
    if (auto* system = engine().system<AnimationSystem>()) system->enrol(*this);
    if (plays_when_enabled() && !clip.empty()) play(clip);
}

// Enabling the player again starts its default clip from time 0, if it plays one then; it does not
// resume here.
void ClipPlayer::on_disable() {
    state_.reset();
    if (auto* system = engine().system<AnimationSystem>()) system->leave(*this);
}

void register_animation(Registry& registry) {
    auto animation = registry.add<Animation>("Animation");
    clip_fields(animation);
    animation.field("play_automatically", &Animation::play_automatically);
}

}  // namespace brimwell
