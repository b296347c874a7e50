// The placement of an object: local position, Euler angles (degrees) and scale relative to its
// parent, and the world placement those give. Every object has exactly one.
#pragma once

#include "platform/engine/math.h"

namespace brimwell {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 p);
    Vec3 local_euler_angles() const { return local_euler_; }
    void set_local_euler_angles(Vec3 degrees);
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s);
    Quat local_rotation() const;

    // World placement, composed through every parent. Cost: one step per ancestor.
    Placement world() const;
    Vec3 position() const;
    void set_position(Vec3 world_position);
    Vec3 euler_angles() const;
    void set_euler_angles(Vec3 world_degrees);
    Quat rotation() const;
    // The product of the scales down the parent chain (exact without rotated, unevenly scaled
    // parents).
    Vec3 lossy_scale() const;

    // Rotates about the object's own z axis by `degrees` (positive turns anticlockwise as seen
    // by the camera).
    void rotate_z(float degrees);

    // Counts every change of placement, the object's own and its parents', so that colliders
    // and renderers that follow the object can tell cheaply whether it moved.
    unsigned version() const { return version_; }

    GameObject& game_object() const { return owner_; }

  private:
    friend class GameObject;
    void changed();

    GameObject& owner_;
    Vec3 local_position_;
    Vec3 local_euler_;
    // Worked out from local_euler_ when first asked for after a turn: the physics turns every
    // grain each frame, and nothing may look at the turn before the next one.
    mutable Quat local_rotation_;
    mutable bool rotation_due_ = false;
    Vec3 local_scale_{1, 1, 1};
    unsigned version_ = 0;
};

}  // namespace brimwell
