#include "platform/physics/register.h"

#include "platform/engine/registry.h"
#include "platform/physics/physics_world.h"

namespace brimwell {
namespace {

// The settings every collider shares, handed in by the registering function (they are private).
struct ColliderFields {
    bool Collider2D::*is_trigger;
    float Collider2D::*friction;
    float Collider2D::*bounciness;
};

template <class C>
void collider_fields(TypeBuilder<C>& type, const ColliderFields& f) {
    type.template field<bool>("is_trigger", f.is_trigger)
        .template field<float>("friction", f.friction)
        .template field<float>("bounciness", f.bounciness);
}

}  // namespace

void register_physics_components(Registry& registry) {
    const ColliderFields shared{&Collider2D::is_trigger_, &Collider2D::friction_,
                                &Collider2D::bounciness_};
    registry.add<Rigidbody2D>("Rigidbody2D")
        .enum_field("body_type", &Rigidbody2D::body_type_, {"dynamic", "kinematic", "static"})
        .field("gravity_scale", &Rigidbody2D::gravity_scale_)
        .field("mass", &Rigidbody2D::mass_)
        .field("linear_drag", &Rigidbody2D::linear_drag_)
        .field("angular_drag", &Rigidbody2D::angular_drag_)
        .field("fixed_rotation", &Rigidbody2D::fixed_rotation_)
        .field("bullet", &Rigidbody2D::bullet_);

    auto circle = registry.add<CircleCollider2D>("CircleCollider2D");
    collider_fields(circle, shared);
    circle.field("radius", &CircleCollider2D::radius_).field("offset", &CircleCollider2D::offset_);

    auto box = registry.add<BoxCollider2D>("BoxCollider2D");
    collider_fields(box, shared);
    box.field("size", &BoxCollider2D::size_).field("offset", &BoxCollider2D::offset_);

    auto polygon = registry.add<PolygonCollider2D>("PolygonCollider2D");
    collider_fields(polygon, shared);
    polygon.field("points", &PolygonCollider2D::points_);
}

}  // namespace brimwell
