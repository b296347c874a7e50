// Internal to the physics module. Turns colliders' outlines into shapes Box2D accepts: convex
// polygons of at most 8 corners with real area, and circles. Box2D asserts on anything else
// (corners closer than half its linear slop, collinear corners, a zero area), so every outline
// is checked here first; what has no usable area becomes no shape at all.
#pragma once

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <span>
#include <vector>

namespace brimwell::physics_detail {

// The shapes of one collider, in its body's frame.
struct ShapeSet {
    std::vector<b2CircleShape> circles;
    std::vector<b2PolygonShape> polygons;
    void clear() {
        circles.clear();
        polygons.clear();
    }
    bool empty() const { return circles.empty() && polygons.empty(); }
};

// Corners closer than this are one corner (Box2D's own weld distance is half of it).
inline constexpr float kWeldDistance = b2_linearSlop;
// A convex piece with less area than this collides with nothing.
inline constexpr float kMinArea = b2_linearSlop * b2_linearSlop;

// Adds the convex hull of `points` (any order) when it has usable area; false when it has none.
// A hull of more than 8 corners is split into several pieces. Cost: O(n^2) in the corners.
bool add_convex(std::span<const b2Vec2> points, ShapeSet& out);
// Adds a closed outline (either winding, concave allowed) as convex pieces of at most 8 corners:
// a convex outline of up to 8 corners is one piece, anything else is triangulated and the
// triangles merged back into convex pieces. Pieces without area are left out; an outline with no
// area adds nothing. Cost: O(n^2) for n corners, more for long concave outlines.
void add_outline(std::span<const b2Vec2> outline, ShapeSet& out);
// Adds a circle; a radius that is not positive and finite adds nothing.
void add_circle(b2Vec2 center, float radius, ShapeSet& out);

}  // namespace brimwell::physics_detail
