// Internal to the physics module. How objects' 3D placements map onto Box2D's plane: a
// collider's flat local plane is drawn into the world's xy plane by its object's placement
// (position, rotation, scale; a turn about x or y narrows it), and a body sits at a rigid
// pose (position and turn) read from its object.
#pragma once

#include <box2d/b2_math.h>

#include <cstdint>

#include "platform/engine/math.h"

namespace brimwell {
class GameObject;
class Transform;
}  // namespace brimwell

namespace brimwell::physics_detail {

// A map of the plane: local (x, y) goes to t + x * ex + y * ey.
struct Frame2 {
    b2Vec2 ex{1, 0};
    b2Vec2 ey{0, 1};
    b2Vec2 t{0, 0};
    b2Vec2 apply(b2Vec2 p) const {
        return {t.x + p.x * ex.x + p.y * ey.x, t.y + p.x * ex.y + p.y * ey.y};
    }
};

// Where a body stands: a position and a turn (radians, anticlockwise).
struct Pose2 {
    b2Vec2 p{0, 0};
    float angle = 0;
};

// The world frame of an object's local plane. Cost: its world placement, one step per ancestor.
Frame2 world_frame(const Placement& world);
// The rigid pose of a placement: its position and the turn of its x axis as the camera sees it
// (scale plays no part, so a mirrored object keeps its turn).
Pose2 pose_of(const Placement& world);
// A body's turn in degrees (unbounded: a rolling grain's grows without end) brought into
// [0, 360) as fmod would bring it, bit for bit, -0 included; faster than fmod for the turns
// bodies reach. Written back to objects every step, so it must not change what they hold.
float wrap_turn_degrees(float degrees);
// `frame` as seen from a body standing at `pose`.
Frame2 relative(const Pose2& pose, const Frame2& frame);
// Equal up to the rounding of the trigonometry that produced them.
bool nearly_equal(const Frame2& a, const Frame2& b);
bool finite(const Frame2& f);
bool finite(const Pose2& p);
// The turn in (-pi, pi] that is equivalent to `radians`.
float wrap_angle(float radians);

// A fingerprint of the placements of `object` and its ancestors up to (not including) `stop`:
// it changes whenever any of them is moved, turned, scaled or re-parented. Cost: one step per
// ancestor, no arithmetic on placements. `reached_stop` tells whether `stop` was met on the way up
// (always true for stop == nullptr).
std::uint64_t chain_key(const GameObject* object, const GameObject* stop,
                        bool* reached_stop = nullptr);

}  // namespace brimwell::physics_detail
