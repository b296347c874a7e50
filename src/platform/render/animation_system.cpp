/*
 * Moves clip players on by the frame's time, walking a list of raw pointers. Players may be
 * enabled or disabled while that list is being walked, so enrol only appends, leave only nulls a
 * slot, and after_update erases the nulls once its pass is over.
 */
#include "platform/render/animation_system.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/render/animation.h"

namespace brimwell {

void AnimationSystem::after_update(Engine& engine) {
    if (!scanned_) {
        scanned_ = true;
        for (ClipPlayer* p : engine.all_components<ClipPlayer>()) {
            if (p->is_active_and_enabled()) enrol(*p);
        }
    }
    const float dt = engine.clock().delta_time;
    // Players enrolled during the pass wait for the next frame; those that leave are nulled.
    const std::size_t n = players_.size();
    // Indexes rather than iterators, because an enrol during advance can make push_back move the
    // array.
    for (std::size_t i = 0; i < n; ++i) {
        ClipPlayer* p = players_[i];
        if (p != nullptr && p->is_active_and_enabled()) p->advance(dt);
    }
    std::erase(players_, nullptr);
}

void AnimationSystem::enrol(ClipPlayer& player) {
    if (player.enrolled_) return;
    player.enrolled_ = true;
    players_.push_back(&player);
}

// Must run before a player is destroyed, since the list does not own it.
void AnimationSystem::leave(ClipPlayer& player) {
    if (!player.enrolled_) return;
    player.enrolled_ = false;
    std::replace(players_.begin(), players_.end(), &player, static_cast<ClipPlayer*>(nullptr));
}

std::size_t AnimationSystem::enrolled() const {
    return static_cast<std::size_t>(std::count_if(players_.begin(), players_.end(),
                                                  [](ClipPlayer* p) { return p != nullptr; }));
}

}  // namespace brimwell
