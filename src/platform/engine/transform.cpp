/*
 * Stores placement as local values and composes world values on demand by walking up the parents,
 * so no world result is kept. Every setter ends in changed(), which raises the version here and in
 * all descendants. The world setters first convert into the parent's space, so their result
 * depends on where the parent is at that moment.
 */
#include "platform/engine/transform.h"

#include "platform/engine/game_object.h"

namespace brimwell {

void Transform::changed() {
    ++version_;
    // Children move with their parent. Cost: one step per descendant.
    for (const auto& c : owner_.children())
        c->transform_.changed();
}

void Transform::set_local_position(Vec3 p) {
    local_position_ = p;
    changed();
}

void Transform::set_local_euler_angles(Vec3 degrees) {
    local_euler_ = degrees;
    rotation_due_ = true;
    changed();
}

Quat Transform::local_rotation() const {
    if (rotation_due_) {
        local_rotation_ = Quat::from_euler(local_euler_);
        rotation_due_ = false;
    }
    return local_rotation_;
}

void Transform::set_local_scale(Vec3 s) {
    local_scale_ = s;
    changed();
}

Placement Transform::world() const {
    const Quat turn = local_rotation();
    Placement local{local_position_, turn, local_scale_};
    const GameObject* parent = owner_.parent();
    if (parent == nullptr) return local;
    const Placement p = parent->transform().world();
    return {p.apply(local_position_),
            p.rotation * turn,
            {p.scale.x * local_scale_.x, p.scale.y * local_scale_.y, p.scale.z * local_scale_.z}};
}

Vec3 Transform::position() const {
    return world().position;
}

void Transform::set_position(Vec3 world_position) {
    const GameObject* parent = owner_.parent();
    set_local_position(parent == nullptr ? world_position
                                         : parent->transform().world().unapply(world_position));
}

Quat Transform::rotation() const {
    return world().rotation;
}

Vec3 Transform::euler_angles() const {
    const GameObject* parent = owner_.parent();
    if (parent == nullptr) return local_euler_;
    const Quat pr = parent->transform().rotation();
    // Under an unturned parent the stored angles come back exactly as set, so 450 stays 450; a
    // quaternion keeps no count of full turns.
    if (pr.w == 1 && pr.x == 0 && pr.y == 0 && pr.z == 0) return local_euler_;
    return (pr * local_rotation()).to_euler();
}

void Transform::set_euler_angles(Vec3 world_degrees) {
    const GameObject* parent = owner_.parent();
    if (parent == nullptr) {
        set_local_euler_angles(world_degrees);
        return;
    }
    const Quat pr = parent->transform().rotation();
    if (pr.w == 1 && pr.x == 0 && pr.y == 0 && pr.z == 0) {
        set_local_euler_angles(world_degrees);
        return;
    }
    // World rotation is parent times local, so the parent's inverse goes on the left.
    const Quat local = pr.inverse() * Quat::from_euler(world_degrees);
    local_rotation_ = local;
    // Cancels a pending rebuild; otherwise local_rotation() would replace this quaternion with one
    // made from the angles.
    rotation_due_ = false;
    local_euler_ = local.to_euler();
    changed();
}

Vec3 Transform::lossy_scale() const {
    return world().scale;
}

void Transform::rotate_z(float degrees) {
    // Adds to the stored angle without wrapping: 350 turned by 20 becomes 370.
    Vec3 e = local_euler_;
    e.z += degrees;
    set_local_euler_angles(e);
}

}  // namespace brimwell
