// The scene system that keeps a collision world in step with the scene's colliders
// (platform/physics/collider.h), delivers trigger reports and answers ray and sphere queries.
//
// Every fixed step, after the components' own fixed updates, `Physics` brings the volumes up
// to date and steps the world. A pair in contact reports when at least one collider is a
// trigger and at least one side moves with a physics body (a `PhysicsBody` on the collider's
// object or an ancestor). Each report goes to both objects: every enabled component of one
// object hears `on_trigger_enter(other)` or `on_trigger_exit(other)` with the other side's
// collider.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/collision_world.h"
#include "platform/scene.h"

namespace engine {

// ------------------------------------------------------------------------------------------
/// The nearest collider a ray meets.
struct RaycastHit {
    Collider* collider = nullptr;  ///< the collider that was hit
    Vec3 point{0.f};               ///< world point where the ray enters it
    Vec3 normal{0.f};              ///< unit surface normal there
    float distance = 0.f;          ///< distance from the ray's origin
};

/// The scene's collision world. Scenes with colliders add it at setup; a collider that finds
/// none adds it on first use.
class Physics : public SceneSystem, public Tracked {
  public:
    Physics() = default;

    /// The scene's physics system, added to the scene if it has none yet.
    static Physics& of(Scene& scene);

    /// Direct access, for the layer matrix and for tests.
    CollisionWorld& world() { return world_; }
    const CollisionWorld& world() const { return world_; }
    /// The world of the interface's volumes (`RectCollider`), in canvas space.
    CollisionWorld& canvas_world() { return canvas_world_; }

    /// Brings every volume up to date with its collider and object: pose, layer, shape,
    /// trigger flag and body. Queries and fixed steps do this themselves.
    void sync();

    /// Syncs, steps the world and delivers the trigger reports.
    void fixed_step(Scene& scene) override;

    /// Nearest collider on a layer of `mask` that the ray enters within `max_distance`.
    /// `triggers` decides whether trigger colliders can be hit (they can by default).
    std::optional<RaycastHit> ray_cast(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                                       TriggerHits triggers = TriggerHits::include);
    /// As above on every layer but the ignore-raycast layer, triggers included.
    std::optional<RaycastHit> ray_cast(Vec3 origin, Vec3 direction,
                                       float max_distance = std::numeric_limits<float>::infinity());

    /// Every collider on a layer of `mask` that overlaps or touches the sphere, in no
    /// particular order.
    std::vector<Collider*> overlap_sphere(Vec3 center, float radius, LayerMask mask,
                                          TriggerHits triggers = TriggerHits::include);

    /// Every collider `collider` is in contact with right now, by the rules of its trigger
    /// contacts (see `CollisionWorld::contacts_now`); no reports are delivered.
    std::vector<Collider*> contacts_now(const Collider& collider);

    /// Number of colliders taking part.
    int collider_count() const { return static_cast<int>(colliders_.size()); }

  private:
    friend class Collider;
    void attach(Collider& c);
    void detach(Collider& c);
    void sync(Collider& c);
    static const PhysicsBody* body_of(Collider& c);
    static VolumeDesc describe(Collider& c);
    static void deliver(Collider& target, Collider& other, bool enter);

    CollisionWorld& world_of(const Collider& c) { return c.in_canvas_world_ ? canvas_world_ : world_; }
    void deliver_reports(CollisionWorld& world);

    CollisionWorld world_;
    CollisionWorld canvas_world_;
    std::vector<Collider*> colliders_;
    std::vector<ContactReport> reports_;
};

}  // namespace engine
