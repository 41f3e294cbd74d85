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
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/physics/collision_world.h"
#include "platform/physics/convex_distance.h"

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

void check_layer(int layer) {
    if (layer < 0 || layer >= kLayerCount) throw std::out_of_range("physics layers run from 0 to 31");
}

std::uint64_t pair_key(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t{a} << 32) | b;
}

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

// ------------------------------------------------------------------------------------------

struct CollisionWorld::Impl {
    struct Slot {
        VolumeDesc desc;
        Solid solid;  // worked out from desc whenever its pose or shape changes
        std::uint32_t generation = 0;
        std::uint64_t serial = 0;  // order of creation; keeps reports in a stable order
        bool live = false;
    };

    Impl() { std::fill(std::begin(layer_matrix), std::end(layer_matrix), kAllLayers); }

    Slot* get(VolumeId id) {
        if (!id.valid() || id.index >= slots.size()) return nullptr;
        Slot& s = slots[id.index];
        return s.live && s.generation == id.generation ? &s : nullptr;
    }

    VolumeId id_of(std::uint32_t index) const { return VolumeId{index, slots[index].generation}; }

    void forget_contacts(std::uint32_t index) {
        std::erase_if(contacts, [index](std::uint64_t k) {
            return static_cast<std::uint32_t>(k >> 32) == index || static_cast<std::uint32_t>(k) == index;
        });
    }

    bool layers_collide(int a, int b) const { return (layer_matrix[a] >> b) & 1u; }

    // The rules a pair must pass before its shapes are even compared.
    bool may_touch(const Slot& a, const Slot& b) const {
        const VolumeDesc& x = a.desc;
        const VolumeDesc& y = b.desc;
        if (!(x.is_trigger || y.is_trigger) || !(x.has_body || y.has_body)) return false;
        if (x.owner && x.owner == y.owner) return false;
        return layers_collide(x.layer, y.layer);
    }

    // Whether a query with this mask and trigger choice looks at the volume at all.
    static bool query_accepts(const Slot& s, LayerMask mask, TriggerHits triggers) {
        if (!s.live || !s.desc.enabled) return false;
        if (!(mask & layer_bit(s.desc.layer))) return false;
        return triggers == TriggerHits::include || !s.desc.is_trigger;
    }

    // Candidate pairs by sort and sweep on x (see the file comment), each passed to `visit`.
    template <class Visit>
    void sweep(Visit&& visit) {
        order.clear();
        for (std::uint32_t i = 0; i < slots.size(); ++i)
            if (slots[i].live && slots[i].desc.enabled) order.push_back(i);
        // A pose that is not a number (a fault elsewhere) must not break the sort's order: such a
        // volume sorts first, and its bounds meet nothing.
        auto low_x = [this](std::uint32_t i) {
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

    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
    int live_count = 0;
    std::uint64_t next_serial = 0;
    LayerMask layer_matrix[kLayerCount];
    std::vector<std::uint64_t> contacts;  // sorted keys of the pairs in contact
    std::vector<std::uint64_t> found;     // scratch of step()
    std::vector<ContactReport> reports;
    std::vector<std::uint32_t> order, open_all, open_triggers;  // scratch of sweep()
};

// ------------------------------------------------------------------------------------------

CollisionWorld::CollisionWorld() : impl_(std::make_unique<Impl>()) {}
CollisionWorld::~CollisionWorld() = default;

VolumeId CollisionWorld::add(const VolumeDesc& desc) {
    check_layer(desc.layer);
    Impl& m = *impl_;
    Solid solid = solid_of(desc);
    std::uint32_t index;
    if (!m.free.empty()) {
        index = m.free.back();
        m.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m.slots.size());
        m.slots.emplace_back();
    }
    Impl::Slot& s = m.slots[index];
    s.desc = desc;
    s.solid = solid;
    s.serial = m.next_serial++;
    s.live = true;
    ++m.live_count;
    return VolumeId{index, s.generation};
}

void CollisionWorld::remove(VolumeId id) {
    Impl& m = *impl_;
    Impl::Slot* s = m.get(id);
    if (!s) return;
    m.forget_contacts(id.index);
    s->live = false;
    ++s->generation;
    m.free.push_back(id.index);
    --m.live_count;
}

bool CollisionWorld::contains(VolumeId id) const {
    return impl_->get(id) != nullptr;
}

const VolumeDesc* CollisionWorld::find(VolumeId id) const {
    const Impl::Slot* s = impl_->get(id);
    return s ? &s->desc : nullptr;
}

int CollisionWorld::size() const {
    return impl_->live_count;
}

bool CollisionWorld::set_pose(VolumeId id, const Pose& pose) {
    Impl::Slot* s = impl_->get(id);
    if (!s) return false;
    const Pose& old = s->desc.pose;
    if (old.position == pose.position && old.rotation == pose.rotation && old.scale == pose.scale)
        return true;
    s->desc.pose = pose;
    s->solid = solid_of(s->desc);
    return true;
}

bool CollisionWorld::set_shape(VolumeId id, const Shape& shape) {
    Impl::Slot* s = impl_->get(id);
    if (!s) return false;
    s->desc.shape = shape;
    s->solid = solid_of(s->desc);
    return true;
}

bool CollisionWorld::set_layer(VolumeId id, int layer) {
    check_layer(layer);
    Impl::Slot* s = impl_->get(id);
    if (!s) return false;
    s->desc.layer = layer;
    return true;
}

bool CollisionWorld::set_trigger(VolumeId id, bool is_trigger) {
    Impl::Slot* s = impl_->get(id);
    if (!s) return false;
    s->desc.is_trigger = is_trigger;
    return true;
}

bool CollisionWorld::set_body(VolumeId id, bool has_body) {
    Impl::Slot* s = impl_->get(id);
    if (!s) return false;
    s->desc.has_body = has_body;
    return true;
}

bool CollisionWorld::set_enabled(VolumeId id, bool enabled) {
    Impl& m = *impl_;
    Impl::Slot* s = m.get(id);
    if (!s) return false;
    if (s->desc.enabled == enabled) return true;
    s->desc.enabled = enabled;
    if (!enabled) m.forget_contacts(id.index);
    return true;
}

bool CollisionWorld::set_owner(VolumeId id, const void* owner) {
    Impl::Slot* s = impl_->get(id);
    if (!s) return false;
    s->desc.owner = owner;
    return true;
}

bool CollisionWorld::set_user(VolumeId id, void* user) {
    Impl::Slot* s = impl_->get(id);
    if (!s) return false;
    s->desc.user = user;
    return true;
}

void* CollisionWorld::user(VolumeId id) const {
    const Impl::Slot* s = impl_->get(id);
    return s ? s->desc.user : nullptr;
}

void CollisionWorld::set_layers_collide(int a, int b, bool collide) {
    check_layer(a);
    check_layer(b);
    LayerMask* m = impl_->layer_matrix;
    if (collide) {
        m[a] |= layer_bit(b);
        m[b] |= layer_bit(a);
    } else {
        m[a] &= ~layer_bit(b);
        m[b] &= ~layer_bit(a);
    }
}

bool CollisionWorld::layers_collide(int a, int b) const {
    check_layer(a);
    check_layer(b);
    return impl_->layers_collide(a, b);
}

// ------------------------------------------------------------------------------------------

const std::vector<ContactReport>& CollisionWorld::step() {
    Impl& m = *impl_;

    // 1. The pairs in contact now: candidates from the sweep, then the rules, then the exact test.
    m.found.clear();
    m.sweep([&m](std::uint32_t i, std::uint32_t j) {
        const Impl::Slot& a = m.slots[i];
        const Impl::Slot& b = m.slots[j];
        if (m.may_touch(a, b) && touching(a.solid, b.solid)) m.found.push_back(pair_key(i, j));
    });
    std::sort(m.found.begin(), m.found.end());
    m.found.erase(std::unique(m.found.begin(), m.found.end()), m.found.end());

    // 2. What changed: a walk through the two sorted key lists side by side.
    m.reports.clear();
    auto report = [&](std::uint64_t key, bool enter) {
        auto ia = static_cast<std::uint32_t>(key >> 32);
        auto ib = static_cast<std::uint32_t>(key);
        if (m.slots[ib].serial < m.slots[ia].serial) std::swap(ia, ib);
        const Impl::Slot& a = m.slots[ia];
        const Impl::Slot& b = m.slots[ib];
        m.reports.push_back({m.id_of(ia), m.id_of(ib), a.desc.user, b.desc.user, enter});
    };
    std::size_t i = 0, j = 0;
    while (i < m.contacts.size() || j < m.found.size()) {
        if (j == m.found.size() || (i < m.contacts.size() && m.contacts[i] < m.found[j])) {
            report(m.contacts[i++], false);
        } else if (i == m.contacts.size() || m.found[j] < m.contacts[i]) {
            report(m.found[j++], true);
        } else {
            ++i;
            ++j;
        }
    }
    m.contacts.swap(m.found);

    // 3. Leaves first, then enters, each by (older volume, newer volume).
    std::sort(m.reports.begin(), m.reports.end(), [&](const ContactReport& x, const ContactReport& y) {
        if (x.enter != y.enter) return !x.enter;
        std::uint64_t xa = m.slots[x.a.index].serial, ya = m.slots[y.a.index].serial;
        if (xa != ya) return xa < ya;
        return m.slots[x.b.index].serial < m.slots[y.b.index].serial;
    });
    return m.reports;
}

bool CollisionWorld::in_contact(VolumeId a, VolumeId b) const {
    if (!contains(a) || !contains(b)) return false;
    return std::binary_search(impl_->contacts.begin(), impl_->contacts.end(), pair_key(a.index, b.index));
}

int CollisionWorld::contact_count() const {
    return static_cast<int>(impl_->contacts.size());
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
    for (std::uint32_t i = 0; i < m.slots.size(); ++i) {
        const Impl::Slot& s = m.slots[i];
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
    hit.volume = m.id_of(nearest_index);
    hit.user = m.slots[nearest_index].desc.user;
    return hit;
}

std::optional<RayHit> CollisionWorld::ray_cast(Vec3 origin, Vec3 direction, float max_distance) const {
    return ray_cast(origin, direction, max_distance, kDefaultRaycastLayers, TriggerHits::include);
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
    for (std::uint32_t i = 0; i < m.slots.size(); ++i) {
        const Impl::Slot& s = m.slots[i];
        if (!Impl::query_accepts(s, mask, triggers)) continue;
        if (s.solid.bounds.meets(sphere.bounds) && touching(sphere, s.solid)) out.push_back(m.id_of(i));
    }
    return out;
}

}  // namespace engine
