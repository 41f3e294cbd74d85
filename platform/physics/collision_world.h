// Collision volumes without dynamics: boxes, spheres and capsules placed in a world, trigger
// contacts between them, nearest-hit ray casts and sphere overlaps.
//
// Nothing here knows of scenes. A `CollisionWorld` owns its volumes; callers refer to them by
// `VolumeId`, which stays safe to pass after the volume is gone (it then names nothing).
//
// Contacts are found by `step()`. A pair of volumes is in contact when their shapes overlap or
// touch, both are enabled, their layers collide in the layer matrix, they belong to different
// owners, at least one of them is a trigger and at least one of them has a physics body. Pairs
// that fail these rules are never reported, however much they overlap.
//
// Every step reports the pairs that started (enter) and stopped (leave) being in contact since
// the step before. Disabling or removing a volume forgets its contacts without a leave report;
// enabling it again makes the next step report the contacts it then has as enters. Changing a
// volume's pose, shape, layer, trigger or body flag keeps its contacts: the next step reports
// whatever changed as a result.
//
// Queries (`ray_cast`, `overlap_sphere`) see the poses as last set, not as of the last step.
//
// Shapes are compared exactly, by distance between their cores rather than by broadphase boxes
// or a contact skin: spheres and capsules are exact, boxes have their edges rounded by one
// millimetre. Touching counts as overlapping, for contacts and for sphere overlaps alike. Rays
// meet boxes exactly, sharp edges and all, however thin the box.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math.h"

namespace engine {

/// Number of physics layers; a layer is an index in [0, kLayerCount).
inline constexpr int kLayerCount = 32;
/// Layer that ray casts without an explicit mask leave out.
inline constexpr int kIgnoreRaycastLayer = 2;

/// A set of layers, one bit per layer (bit n is layer n).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
/// Layers searched by a ray cast that gives no mask: all but the ignore-raycast layer.
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(LayerMask{1} << kIgnoreRaycastLayer);

/// The mask that holds only `layer` (which must be in [0, kLayerCount)).
constexpr LayerMask layer_bit(int layer) {
    return LayerMask{1} << layer;
}

/// Whether queries may return trigger volumes.
enum class TriggerHits : std::uint8_t {
    include,  ///< triggers are hit like any other volume (taps on trigger-based signs need this)
    ignore,   ///< triggers are passed through
};

enum class ShapeType : std::uint8_t { box, sphere, capsule };

/// The shape of a volume in the frame of its pose, before the pose's scale is applied.
struct Shape {
    ShapeType type = ShapeType::box;
    Vec3 center{0.f};         ///< offset of the shape's centre from the pose's origin, in local units
    Vec3 half_extents{0.5f};  ///< box: half the edge lengths along local x, y and z
    float radius = 0.5f;      ///< sphere and capsule: radius
    float height = 2.f;       ///< capsule: full height along local y, both caps included

    /// A box of the given half extents around `center`.
    static Shape box(Vec3 half_extents, Vec3 center = Vec3(0.f));
    /// A sphere of the given radius around `center`.
    static Shape sphere(float radius, Vec3 center = Vec3(0.f));
    /// An upright capsule; a height below twice the radius gives a sphere.
    static Shape capsule(float radius, float height, Vec3 center = Vec3(0.f));
};

/// Where a volume stands. The scale multiplies the shape: a box along each axis, a sphere by
/// the largest axis, a capsule's radius by the larger of x and z and its height by y.
struct Pose {
    Vec3 position{0.f};                   ///< world position of the volume's origin
    Quat rotation = identity_rotation();  ///< world rotation
    Vec3 scale{1.f};                      ///< world scale; a negative axis mirrors the centre offset only
};

/// Everything a volume is made of. The world keeps a copy.
struct VolumeDesc {
    Shape shape;                  ///< the shape in the pose's frame
    Pose pose;                    ///< the placement in the world
    int layer = 0;                ///< physics layer, in [0, kLayerCount)
    bool is_trigger = false;      ///< a trigger reports contacts (see the file comment)
    bool has_body = false;        ///< the volume moves with a physics body
    bool enabled = true;          ///< a disabled volume takes part in nothing
    const void* owner = nullptr;  ///< volumes with the same non-null owner never touch each other
    void* user = nullptr;         ///< handed back with hits and reports; the world never reads it
};

/// Names one volume of one world. A default id names nothing.
struct VolumeId {
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 0;

    bool valid() const { return index != std::numeric_limits<std::uint32_t>::max(); }
    friend bool operator==(VolumeId, VolumeId) = default;
};

/// The nearest volume a ray meets.
struct RayHit {
    Vec3 point{0.f};       ///< world point where the ray enters the volume
    Vec3 normal{0.f};      ///< unit surface normal there, facing the ray's origin
    float distance = 0.f;  ///< distance from the ray's origin along its unit direction
    VolumeId volume;       ///< the volume that was hit
    void* user = nullptr;  ///< that volume's user pointer
};

/// A pair of volumes that started or stopped being in contact. Both sides are concerned:
/// each should hear of the other. `a` is the volume that was added to the world first.
struct ContactReport {
    VolumeId a;              ///< the older volume of the pair
    VolumeId b;              ///< the newer volume of the pair
    void* user_a = nullptr;  ///< user pointer of `a`
    void* user_b = nullptr;  ///< user pointer of `b`
    bool enter = true;       ///< true: contact began; false: contact ended
};

class CollisionWorld {
  public:
    CollisionWorld();
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    // --- volumes -----------------------------------------------------------------------------

    /// Adds a volume. Throws std::out_of_range for a layer outside [0, kLayerCount).
    VolumeId add(const VolumeDesc& desc);
    /// Removes a volume and forgets its contacts without reports. A stale id is ignored.
    void remove(VolumeId id);
    /// True while `id` names a volume of this world.
    bool contains(VolumeId id) const;
    /// The volume's current description, or null for a stale id.
    const VolumeDesc* find(VolumeId id) const;
    /// Number of volumes, enabled or not.
    int size() const;

    // Each setter returns false (and does nothing) for a stale id.

    /// Moves a volume. Setting the pose it already has costs nothing.
    bool set_pose(VolumeId id, const Pose& pose);
    /// Replaces a volume's shape.
    bool set_shape(VolumeId id, const Shape& shape);
    /// Moves a volume to another layer; throws std::out_of_range for a bad layer.
    bool set_layer(VolumeId id, int layer);
    /// Makes a volume a trigger or a plain volume.
    bool set_trigger(VolumeId id, bool is_trigger);
    /// Marks whether the volume moves with a physics body.
    bool set_body(VolumeId id, bool has_body);
    /// Disabling forgets the volume's contacts silently; enabling lets the next step report
    /// every contact it then has as an enter.
    bool set_enabled(VolumeId id, bool enabled);
    /// Replaces the owner (volumes with the same non-null owner never touch).
    bool set_owner(VolumeId id, const void* owner);
    /// Replaces the user pointer.
    bool set_user(VolumeId id, void* user);

    // --- layer matrix ------------------------------------------------------------------------

    /// Whether volumes on layers `a` and `b` can be in contact (symmetric; all pairs at first).
    /// Ray casts and overlaps are limited by their masks only, never by the matrix.
    void set_layers_collide(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;

    // --- contacts ----------------------------------------------------------------------------

    /// Finds the contacts of the current poses and returns the changes since the last step:
    /// leaves first, then enters, each in the order of (older volume, newer volume). The list
    /// stays valid until the next call.
    const std::vector<ContactReport>& step();
    /// True when the last step found `a` and `b` in contact (and neither was disabled since).
    bool in_contact(VolumeId a, VolumeId b) const;
    /// Number of pairs in contact as of the last step.
    int contact_count() const;

    // --- queries -----------------------------------------------------------------------------

    /// The nearest enabled volume on a layer of `mask` that the ray enters within `max_distance`
    /// of `origin`. `direction` need not be unit length; a zero direction hits nothing. A ray
    /// that starts inside a volume does not hit that volume.
    std::optional<RayHit> ray_cast(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                                   TriggerHits triggers = TriggerHits::include) const;
    /// As above on kDefaultRaycastLayers (every layer but the ignore-raycast layer), triggers
    /// included.
    std::optional<RayHit> ray_cast(Vec3 origin, Vec3 direction,
                                   float max_distance = std::numeric_limits<float>::infinity()) const;

    /// Every enabled volume on a layer of `mask` that overlaps or touches the sphere, each once,
    /// in no particular order. A negative radius finds nothing.
    std::vector<VolumeId> overlap_sphere(Vec3 center, float radius, LayerMask mask,
                                         TriggerHits triggers = TriggerHits::include) const;

    /// Every enabled volume that `id` is in contact with at the current poses, by the same rules
    /// and the same exact test as `step()`, without waiting for a step and without reporting
    /// anything (a dragged interface object asks what it is over as it is let go). Empty for a
    /// stale or disabled id.
    std::vector<VolumeId> contacts_now(VolumeId id) const;

    /// The user pointer of a volume, or null for a stale id.
    void* user(VolumeId id) const;

  private:
    struct Impl;  // each world's own: its volumes' slots and what finds their contacts
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
