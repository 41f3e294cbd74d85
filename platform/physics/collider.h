// Collision volumes on scene objects: colliders and the physics body marker.
//
// A collider's volume follows its object: the object's world position, rotation and scale
// place it, the object's physics layer is its layer. A collider takes part while it is
// enabled on an active object; disabling it (or its object) drops its contacts without any
// leave report, and enabling it again reports the overlaps it then has at the next fixed step.
// The scene's `Physics` system (platform/physics/physics.h) keeps the volumes and delivers the
// trigger reports.
#pragma once

#include <cstddef>

#include "platform/handle.h"
#include "platform/physics/collision_world.h"
#include "platform/scene.h"

namespace engine {

class Physics;

// ------------------------------------------------------------------------------------------
/// Base of the collision volumes attached to scene objects. The fields may be changed at any
/// time; the volume picks them up at the next fixed step or query.
class Collider : public Component {
  public:
    ~Collider() override;

    /// A trigger reports the volumes that enter and leave it.
    bool is_trigger = false;
    /// Offset of the shape's centre from the object's origin, in the object's local units.
    Vec3 center{0.f};

    /// The shape in the object's frame, before the object's scale.
    virtual Shape shape() const = 0;

    /// The collider's volume while it takes part (enabled on an active object), else an
    /// empty id.
    VolumeId volume() const { return volume_; }

    void on_enable() final;
    void on_disable() final;

  private:
    friend class Physics;
    Ref<Physics> physics_;
    VolumeId volume_;
    std::size_t registry_index_ = 0;
};

/// A box of `size` (full edge lengths) around `center`.
class BoxCollider : public Collider {
  public:
    Vec3 size{1.f};
    Shape shape() const override { return Shape::box(size * 0.5f, center); }
};

/// A sphere of `radius` around `center`.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    Shape shape() const override { return Shape::sphere(radius, center); }
};

/// An upright capsule of `radius` and full `height` (caps included) around `center`.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.f;
    Shape shape() const override { return Shape::capsule(radius, height, center); }
};

/// Marks an object (and the colliders on it and below it) as moving with a physics body. It has
/// no behaviour: bodies here are never simulated, they only decide which contacts report.
class PhysicsBody : public Component {};

}  // namespace engine
