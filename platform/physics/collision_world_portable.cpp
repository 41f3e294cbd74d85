// The collision world in plain C++, for the builds that have no Bullet: the browser build
// compiles this file in place of collision_world.cpp. It keeps the same contract to the letter
// (collision_world.h), and every native test run checks that it does: the collision tests run
// against both worlds, and a table of shape pairs, rays and sphere overlaps is put to both and
// their answers compared (tests/platform/physics_agreement_test.cpp).
//
// How it works, step by step:
//  - Each volume keeps its description, and from it its *core* in world space (a point for a
//    sphere, a segment for a capsule, a box for a box; see convex_distance.h), the radius its
//    core is grown by, and an axis-aligned box around the grown core. All three are worked out
//    again whenever the pose or the shape changes, so queries always see the poses as last set.
//  - Sizes follow the Bullet world's: a box keeps its outer size, and its core is that size
//    less the box margin on every side (its edges come out rounded by the margin); no box is
//    thinner than twice the margin, no radius smaller than kMinRadius; the scale multiplies the
//    shape as collision_world.h says.
//  - step() finds candidate pairs by sort and sweep: the enabled volumes sorted by the low x of
//    their boxes, each compared with those still open on x whose boxes also meet it on y and z.
//    Only a trigger can be in contact, so a plain volume is compared with the open triggers
//    alone, and a herd of plain volumes standing together costs nothing. Each candidate that
//    passes the pair rules gets the exact test: the distance between the cores at most the sum
//    of the radii. That is O(n log n) for the sort plus the pairs whose boxes overlap.
//  - The pairs found are diffed with those of the step before, by their keys (the slot indices),
//    and the changes reported leaves first, then enters, in the order the volumes were added.
//  - Rays and sphere overlaps test every enabled volume of their mask, rejecting most by their
//    boxes first: the worlds are tens to a few hundred volumes, so a list beats a tree here.
//    Rays meet boxes by the exact slab test (sharp edges), and spheres and capsules by their
//    equations, exactly.
//
// What lives where: the volumes' slots, the layer matrix, the pair rules and the diffing of
// contacts into reports are shared with the Bullet world (volume_table.h), and so are the
// members that only keep books (collision_world_common.inc). This file keeps what is its own:
// the volumes' cores and bounds, the sweep, and the exact tests of the queries.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/physics/collision_world.h"
#include "platform/physics/convex_distance.h"
#include "platform/physics/volume_table.h"

namespace engine {

namespace {

using convex::Core;
using convex::DMat3;
using convex::DVec3;

// Boxes are a core grown by this margin: their edges are rounded by a millimetre, as the Bullet
// world's are. The outer size stays as given.
constexpr float kBoxMargin = 0.001f;
// Smallest size a shape is allowed to shrink to, so that flat boxes and zero radii stay valid.
constexpr float kMinRadius = 1e-4f;
// The bounding boxes are made this much larger on every side, so that rounding can never keep
// two touching volumes from becoming a candidate pair; the exact test decides.
constexpr double kBoundsPad = 1e-3;
// Slack of the exact test (see touching()).
constexpr double kTouchSlack = 1e-9;

DVec3 dvec(Vec3 v) {
    return DVec3(v);
}

}  // namespace

// The volumes' geometry. (A namespace of its own rather than an unnamed one, since the world's
// slots hold it.)
namespace portable_collision {

// An axis-aligned box in world space.
struct Bounds {
    DVec3 lo{0.0};
    DVec3 hi{0.0};

    bool meets(const Bounds& o) const {
        return glm::all(glm::lessThanEqual(lo, o.hi)) && glm::all(glm::lessThanEqual(o.lo, hi));
    }
};

// Whether the ray from `origin` along `dir` passes through the box within `max_distance`.
bool ray_meets(const Bounds& b, DVec3 origin, DVec3 dir, double max_distance) {
    double enter = 0.0, leave = max_distance;
    for (int i = 0; i < 3; ++i) {
        if (dir[i] == 0.0) {
            if (origin[i] < b.lo[i] || origin[i] > b.hi[i]) return false;
            continue;
        }
        double t0 = (b.lo[i] - origin[i]) / dir[i], t1 = (b.hi[i] - origin[i]) / dir[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

// A volume's geometry in world space: the core, the radius it is grown by, and its bounds.
struct Solid {
    Core core;
    double radius = 0.0;  // the box margin for a box; the shape's radius otherwise
    Bounds bounds;
};

// Works out where a volume is and how large, from its description alone.
Solid solid_of(const VolumeDesc& d) {
    const Vec3 k = glm::abs(d.pose.scale);
    const Quat q = glm::normalize(d.pose.rotation);
    // The pose's scale (its sign included) moves the centre offset before the rotation does.
    const DVec3 origin = dvec(d.pose.position + q * (d.shape.center * d.pose.scale));
    const DMat3 axes = glm::mat3_cast(glm::dquat(q));

    Solid s;
    switch (d.shape.type) {
        case ShapeType::box: {
            const Vec3 outer = glm::max(glm::abs(d.shape.half_extents) * k, Vec3(kBoxMargin));
            s.core.is_box = true;
            s.core.box.center = origin;
            s.core.box.axes = axes;
            s.core.box.half = glm::max(dvec(outer) - double(kBoxMargin), DVec3(0.0));
            s.radius = kBoxMargin;
            break;
        }
        case ShapeType::sphere: {
            s.radius = std::max(std::abs(d.shape.radius) * std::max({k.x, k.y, k.z}), kMinRadius);
            s.core.segment = {origin, origin};
            break;
        }
        case ShapeType::capsule: {
            // The height counts both caps; the core runs between the caps' centres, along local y.
            const float r = std::max(std::abs(d.shape.radius) * std::max(k.x, k.z), kMinRadius);
            const float h = std::abs(d.shape.height) * k.y;
            const DVec3 half_axis = axes[1] * (0.5 * double(std::max(h - 2.f * r, 0.f)));
            s.radius = r;
            s.core.segment = {origin - half_axis, origin + half_axis};
            break;
        }
    }

    DVec3 reach;  // half size of the core's bounds
    DVec3 mid;
    if (s.core.is_box) {
        const DMat3 abs_axes(glm::abs(axes[0]), glm::abs(axes[1]), glm::abs(axes[2]));
        reach = abs_axes * s.core.box.half;
        mid = origin;
    } else {
        reach = glm::abs(s.core.segment.b - s.core.segment.a) * 0.5;
        mid = (s.core.segment.a + s.core.segment.b) * 0.5;
    }
    reach += DVec3(s.radius + kBoundsPad);
    s.bounds = {mid - reach, mid + reach};
    return s;
}

// Touching counts. The slack, a millionth of a millimetre, only keeps rounding in the cores'
// sizes (a box's less its margin) from parting two volumes that touch exactly.
bool touching(const Solid& a, const Solid& b) {
    return convex::distance(a.core, b.core) <= a.radius + b.radius + kTouchSlack;
}

}  // namespace portable_collision

using namespace portable_collision;
using volume_table::check_layer;

// ------------------------------------------------------------------------------------------

struct CollisionWorld::Impl {
    struct Slot : volume_table::SlotBase {
        Solid solid;  // worked out from desc whenever its pose or shape changes
    };

    // What the shared setters (collision_world_common.inc) ask of this world: a new pose or
    // shape means new geometry; the flags are read from the description as they are needed.
    void pose_changed(Slot& s) { s.solid = solid_of(s.desc); }
    void shape_changed(Slot& s) { s.solid = solid_of(s.desc); }
    void trigger_changed(Slot&) {}
    void enabled_changed(Slot&) {}

    // Whether a query with this mask and trigger choice looks at the volume at all.
    static bool query_accepts(const Slot& s, LayerMask mask, TriggerHits triggers) {
        return s.live && s.desc.enabled && volume_table::query_accepts(s.desc, mask, triggers);
    }

    // Candidate pairs by sort and sweep on x (see the file comment), each passed to `visit`.
    template <class Visit>
    void sweep(Visit&& visit) {
        const std::vector<Slot>& slots = volumes.slots;
        order.clear();
        for (std::uint32_t i = 0; i < slots.size(); ++i)
            if (slots[i].live && slots[i].desc.enabled) order.push_back(i);
        // A pose that is not a number (a fault elsewhere) must not break the sort's order: such a
        // volume sorts first, and its bounds meet nothing.
        auto low_x = [&slots](std::uint32_t i) {
            double x = slots[i].solid.bounds.lo.x;
            return std::isnan(x) ? -std::numeric_limits<double>::infinity() : x;
        };
        std::sort(order.begin(), order.end(), [&low_x](std::uint32_t a, std::uint32_t b) { return low_x(a) < low_x(b); });
        open_all.clear();
        open_triggers.clear();
        for (std::uint32_t i : order) {
            const Slot& s = slots[i];
            const Bounds& b = s.solid.bounds;
            // Whatever ends before this volume begins on x can meet neither it nor any after it.
            auto closed = [&](std::uint32_t j) { return slots[j].solid.bounds.hi.x < b.lo.x; };
            std::erase_if(open_all, closed);
            std::erase_if(open_triggers, closed);
            // A trigger may pair with anything; a plain volume only with a trigger.
            for (std::uint32_t j : s.desc.is_trigger ? open_all : open_triggers)
                if (slots[j].solid.bounds.meets(b)) visit(j, i);
            open_all.push_back(i);
            if (s.desc.is_trigger) open_triggers.push_back(i);
        }
    }

    volume_table::VolumeTable<Slot> volumes;
    volume_table::LayerMatrix layers;
    volume_table::ContactLedger contacts;
    std::vector<std::uint32_t> order, open_all, open_triggers;  // scratch of sweep()
};

// ------------------------------------------------------------------------------------------

VolumeId CollisionWorld::add(const VolumeDesc& desc) {
    check_layer(desc.layer);
    Impl& m = *impl_;
    Solid solid = solid_of(desc);
    std::uint32_t index = m.volumes.add(desc);
    m.volumes.slots[index].solid = solid;
    return m.volumes.id_of(index);
}

void CollisionWorld::remove(VolumeId id) {
    Impl& m = *impl_;
    if (!m.volumes.get(id)) return;
    m.contacts.forget(id.index);
    m.volumes.remove(id.index);
}

// ------------------------------------------------------------------------------------------

const std::vector<ContactReport>& CollisionWorld::step() {
    Impl& m = *impl_;

    // The pairs in contact now: candidates from the sweep, then the rules, then the exact test.
    m.contacts.begin();
    m.sweep([&m](std::uint32_t i, std::uint32_t j) {
        const Impl::Slot& a = m.volumes.slots[i];
        const Impl::Slot& b = m.volumes.slots[j];
        if (volume_table::may_touch(a.desc, b.desc, m.layers) && touching(a.solid, b.solid))
            m.contacts.found(i, j);
    });
    return m.contacts.finish(m.volumes);
}

// ------------------------------------------------------------------------------------------

std::optional<RayHit> CollisionWorld::ray_cast(Vec3 origin, Vec3 direction, float max_distance,
                                               LayerMask mask, TriggerHits triggers) const {
    const Impl& m = *impl_;
    float len = glm::length(direction);
    if (!(len > 0.f) || !(max_distance > 0.f) || mask == 0) return std::nullopt;
    const DVec3 from = dvec(origin);
    const DVec3 dir = dvec(direction) / double(len);

    // Every volume the ray may meet gets its exact test; the nearest entry wins. An entry
    // exactly as far as the nearest so far does not replace it.
    std::optional<convex::RayEntry> nearest;
    std::uint32_t nearest_index = 0;
    for (std::uint32_t i = 0; i < m.volumes.slots.size(); ++i) {
        const Impl::Slot& s = m.volumes.slots[i];
        if (!Impl::query_accepts(s, mask, triggers)) continue;
        const double reach = nearest ? nearest->distance : double(max_distance);
        if (!ray_meets(s.solid.bounds, from, dir, reach)) continue;
        // A box is met at its outer size, sharp-edged; spheres and capsules at their surface.
        const Core& core = s.solid.core;
        std::optional<convex::RayEntry> entry;
        if (core.is_box) {
            convex::Box outer = core.box;
            outer.half += s.solid.radius;
            entry = convex::ray_box(from, dir, reach, outer);
        } else {
            entry = convex::ray_capsule(from, dir, reach, core.segment, s.solid.radius);
        }
        if (entry && (!nearest || entry->distance < nearest->distance)) {
            nearest = entry;
            nearest_index = i;
        }
    }
    if (!nearest) return std::nullopt;

    RayHit hit;
    hit.distance = float(nearest->distance);
    hit.point = origin + (direction / len) * hit.distance;
    hit.normal = glm::normalize(Vec3(nearest->normal));
    hit.volume = m.volumes.id_of(nearest_index);
    hit.user = m.volumes.slots[nearest_index].desc.user;
    return hit;
}

std::vector<VolumeId> CollisionWorld::contacts_now(VolumeId id) const {
    const Impl& m = *impl_;
    std::vector<VolumeId> out;
    const Impl::Slot* a = m.volumes.get(id);
    if (!a || !a->desc.enabled) return out;
    for (std::uint32_t i = 0; i < m.volumes.slots.size(); ++i) {
        const Impl::Slot& b = m.volumes.slots[i];
        if (&b == a || !b.live || !b.desc.enabled || !volume_table::may_touch(a->desc, b.desc, m.layers)) continue;
        if (a->solid.bounds.meets(b.solid.bounds) && touching(a->solid, b.solid)) out.push_back(m.volumes.id_of(i));
    }
    return out;
}

std::vector<VolumeId> CollisionWorld::overlap_sphere(Vec3 center, float radius, LayerMask mask,
                                                     TriggerHits triggers) const {
    const Impl& m = *impl_;
    std::vector<VolumeId> out;
    if (!(radius >= 0.f) || mask == 0) return out;

    // The probe is a sphere like any other, and the same exact test as the contacts decides, so
    // a query and a step never disagree about an overlap.
    VolumeDesc probe;
    probe.shape = Shape::sphere(radius);
    probe.pose.position = center;
    const Solid sphere = solid_of(probe);
    for (std::uint32_t i = 0; i < m.volumes.slots.size(); ++i) {
        const Impl::Slot& s = m.volumes.slots[i];
        if (!Impl::query_accepts(s, mask, triggers)) continue;
        if (s.solid.bounds.meets(sphere.bounds) && touching(sphere, s.solid))
            out.push_back(m.volumes.id_of(i));
    }
    return out;
}

}  // namespace engine

#include "platform/physics/collision_world_common.inc"
