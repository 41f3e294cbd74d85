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
#include <cstdint>

#include "platform/handle.h"
#include "platform/physics/collision_world.h"
#include "platform/scene.h"

namespace engine {

class Physics;
class PhysicsBody;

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
    /// Interface volumes live in a world of their own in canvas space (see `RectCollider`).
    virtual bool canvas_space() const { return false; }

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
    bool in_canvas_world_ = false;  // which world holds `volume_` (fixed while attached)
    // The body the collider belongs to (or none), found again only when the scene's structure
    // has changed since: a fixed step otherwise asks it of every collider.
    const PhysicsBody* body_ = nullptr;
    std::uint64_t body_version_ = 0;
    bool body_known_ = false;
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

/// A trigger volume of an interface element: a box over the element's rectangle in canvas space
/// (canvas units, the space of `ui::UiRect::position`). These volumes live in a collision world of
/// their own, so rays and overlaps in the field never meet them, and they meet only each other.
/// The box follows the rectangle as it moves and resizes.
class RectCollider : public Collider {
  public:
    RectCollider() { is_trigger = true; }
    /// Share of the rectangle's width and height the box covers (1: the whole rectangle).
    Vec2 size_scale{1.f};
    /// The box's half extents and centre in canvas units, as the rectangle stands now.
    Shape shape() const override;
    bool canvas_space() const override { return true; }
};

/// Marks an object (and the colliders on it and below it) as moving with a physics body. It has
/// no behaviour: bodies here are never simulated, they only decide which contacts report.
class PhysicsBody : public Component {};

}  // namespace engine
