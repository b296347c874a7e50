// Registers the physics components for the data files, under these names and fields:
//   Rigidbody2D        body_type ("dynamic", "kinematic", "static"), gravity_scale, mass,
//                      linear_drag, angular_drag, fixed_rotation, bullet
//   CircleCollider2D   is_trigger, friction, bounciness, radius, offset
//   BoxCollider2D      is_trigger, friction, bounciness, size, offset
//   PolygonCollider2D  is_trigger, friction, bounciness, points (flat: x0, y0, x1, y1, ...)
// Fields set by data apply when the component starts taking part; scripts use the setters.
#pragma once

namespace brimwell {

class Registry;

void register_physics_components(Registry& registry);

}  // namespace brimwell
