// The desktop's collision world, over Bullet's collision library (no dynamics): each volume is a
// Bullet collision object in a btCollisionWorld, whose broadphase offers step() its candidate
// pairs and the queries their candidate volumes; GJK and a slab test then decide exactly.
//
// What lives where: the volumes' slots, the layer matrix, the pair rules and the diffing of
// contacts into reports are shared with the portable world (volume_table.h), and so are the
// members that only keep books (collision_world_common.inc). This file keeps what is Bullet's:
// the objects and shapes of the volumes, the broadphase and its filter, and the exact tests.
#include "platform/physics/collision_world.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/physics/volume_table.h"

namespace engine {

namespace {

// Boxes keep a thin rounded skin that the narrow phase needs; a millimetre keeps corners sharp
// enough for taps and contacts while leaving the box tests robust. Bullet keeps the box's
// outer size when the skin is set, so the skin never grows a box.
constexpr float kBoxMargin = 0.001f;
// Smallest size a shape is allowed to shrink to, so that flat boxes and zero radii stay valid.
constexpr float kMinRadius = 1e-4f;

// Broadphase filter: only pairs with a trigger on at least one side can ever report, so pairs
// of two plain volumes (animals crowding together) never reach the pair cache.
constexpr int kTriggerGroup = 1;
constexpr int kPlainGroup = 2;

btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

}  // namespace

using volume_table::check_layer;

// ------------------------------------------------------------------------------------------

struct CollisionWorld::Impl {
    struct Slot : volume_table::SlotBase {
        std::unique_ptr<btCollisionObject> object;
        std::unique_ptr<btCollisionShape> shape;
        Vec3 shape_scale{1.f};  // the scale the Bullet shape was built for
        bool linked = false;    // in the Bullet world (live and enabled)
    };

    Impl() : config(small_pools()), dispatcher(&config), world(&dispatcher, &broadphase, &config) {
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (Slot& s : volumes.slots)
            if (s.linked) world.removeCollisionObject(s.object.get());
    }

    // We never build persistent manifolds, so the default pools (sized for a dynamics world of
    // thousands of bodies) would only waste memory.
    static btDefaultCollisionConstructionInfo small_pools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 64;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    // Each Bullet object carries the index of its slot.
    static std::uint32_t index_of(const btCollisionObject* o) {
        return static_cast<std::uint32_t>(o->getUserIndex());
    }
    Slot& of(const btCollisionObject* o) { return volumes.slots[index_of(o)]; }

    static std::unique_ptr<btCollisionShape> make_shape(const Shape& shape, Vec3 scale) {
        Vec3 k = glm::abs(scale);
        switch (shape.type) {
            case ShapeType::box: {
                Vec3 h = glm::max(glm::abs(shape.half_extents) * k, Vec3(kBoxMargin));
                auto box = std::make_unique<btBoxShape>(bt(h));
                box->setMargin(kBoxMargin);
                return box;
            }
            case ShapeType::sphere: {
                float r = std::max(std::abs(shape.radius) * std::max({k.x, k.y, k.z}), kMinRadius);
                return std::make_unique<btSphereShape>(r);
            }
            case ShapeType::capsule: {
                float r = std::max(std::abs(shape.radius) * std::max(k.x, k.z), kMinRadius);
                float h = std::abs(shape.height) * k.y;
                // Bullet measures a capsule between the centres of its caps.
                return std::make_unique<btCapsuleShape>(r, std::max(h - 2.f * r, 0.f));
            }
        }
        throw std::invalid_argument("unknown shape type");
    }

    static btTransform transform_of(const VolumeDesc& d) {
        Quat q = glm::normalize(d.pose.rotation);
        Vec3 origin = d.pose.position + q * (d.shape.center * d.pose.scale);
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(origin));
    }

    void rebuild_shape(Slot& s) {
        auto shape = make_shape(s.desc.shape, s.desc.pose.scale);
        bool relink = s.linked && s.shape && shape->getShapeType() != s.shape->getShapeType();
        if (relink) unlink(s);
        s.object->setCollisionShape(shape.get());
        s.shape = std::move(shape);
        s.shape_scale = s.desc.pose.scale;
        if (relink) link(s);
    }

    // Puts the Bullet object where the description says and refreshes its broadphase box.
    void place(Slot& s) {
        s.object->setWorldTransform(transform_of(s.desc));
        if (s.linked) world.updateSingleAabb(s.object.get());
    }

    // What the shared setters (collision_world_common.inc) ask of this world.
    void pose_changed(Slot& s) {
        if (s.desc.pose.scale != s.shape_scale) rebuild_shape(s);
        place(s);
    }
    void shape_changed(Slot& s) {
        rebuild_shape(s);
        place(s);
    }
    // The broadphase filter depends on the flag; a fresh proxy picks up the pairs it now needs.
    void trigger_changed(Slot& s) {
        if (s.linked) {
            unlink(s);
            link(s);
        }
    }
    void enabled_changed(Slot& s) {
        if (s.desc.enabled)
            link(s);
        else
            unlink(s);
    }

    void link(Slot& s) {
        if (s.linked) return;
        bool trigger = s.desc.is_trigger;
        world.addCollisionObject(s.object.get(), trigger ? kTriggerGroup : kPlainGroup,
                                 trigger ? (kTriggerGroup | kPlainGroup) : kTriggerGroup);
        s.linked = true;
    }

    void unlink(Slot& s) {
        if (!s.linked) return;
        world.removeCollisionObject(s.object.get());
        s.linked = false;
    }

    // Exact test of two shapes: overlapping or touching. Spheres and capsules are a point and a
    // segment grown by a radius (Bullet's shape margin), boxes a core grown by their skin; GJK
    // measures the distance between the cores and the margins decide. This answers "touching
    // or not" without computing how deep (the penetration solver is what makes a full contact
    // test expensive once an animal stands well inside a paddock).
    static bool touching(const btCollisionShape* sa, const btTransform& ta, const btCollisionShape* sb,
                         const btTransform& tb) {
        const auto* ca = static_cast<const btConvexShape*>(sa);
        const auto* cb = static_cast<const btConvexShape*>(sb);
        btGjkEpaSolver2::sResults r;
        btVector3 guess = tb.getOrigin() - ta.getOrigin();
        if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
        if (btGjkEpaSolver2::Distance(ca, ta, cb, tb, guess, r))
            return r.distance <= ca->getMargin() + cb->getMargin();
        return r.status == btGjkEpaSolver2::sResults::Penetrating;
    }

    bool touching(const Slot& a, const Slot& b) const {
        return touching(a.shape.get(), a.object->getWorldTransform(), b.shape.get(),
                        b.object->getWorldTransform());
    }

    bool query_accepts(const btBroadphaseProxy* proxy, LayerMask mask, TriggerHits triggers) {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return volume_table::query_accepts(of(o).desc, mask, triggers);
    }

    // Where the segment from `from` to `to` (in the box's own frame) enters a box of half size
    // `h`, as a fraction of the segment, with the face's outward normal; none when it misses
    // the box or starts inside it. This is the exact slab test: a convex cast against a box
    // with a skin of a millimetre lets some rays through a thin box (the tap ground).
    static std::optional<std::pair<btScalar, btVector3>> enter_box(const btVector3& from, const btVector3& to,
                                                                   const btVector3& h) {
        const btVector3 d = to - from;
        btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        int axis = -1;
        btScalar side = 0;
        for (int a = 0; a < 3; ++a) {
            if (d[a] == 0) {
                if (from[a] < -h[a] || from[a] > h[a]) return std::nullopt;  // beside the slab, parallel to it
                continue;
            }
            btScalar t_near = (-h[a] - from[a]) / d[a], t_far = (h[a] - from[a]) / d[a];
            btScalar facing = -1;  // the face the segment meets first: the -a face when it runs towards +a
            if (t_near > t_far) {
                std::swap(t_near, t_far);
                facing = 1;
            }
            if (t_near > enter) {
                enter = t_near;
                axis = a;
                side = facing;
            }
            leave = std::min(leave, t_far);
            if (enter > leave) return std::nullopt;
        }
        if (axis < 0 || enter < 0 || enter > 1) return std::nullopt;
        btVector3 normal(0, 0, 0);
        normal[axis] = side;
        return std::pair{enter, normal};
    }

    // A ray through the broadphase: every volume whose broadphase box the ray crosses gets its
    // exact test, and the nearest entry wins. Boxes take the slab test; spheres and capsules
    // take the GJK cast, which finds curved surfaces to within a fraction of a millimetre.
    struct RayQuery : btBroadphaseRayCallback {
        RayQuery(Impl& impl, const btVector3& from, const btVector3& to, LayerMask mask, TriggerHits triggers)
            : impl(&impl), from(from), to(to), mask(mask), triggers(triggers) {
            // The broadphase walks its tree with these, as Bullet's own world query sets them.
            btVector3 unit = (to - from).normalized();
            for (int a = 0; a < 3; ++a) {
                m_rayDirectionInverse[a] = unit[a] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / unit[a];
                m_signs[a] = m_rayDirectionInverse[a] < 0;
            }
            m_lambda_max = unit.dot(to - from);
        }

        bool process(const btBroadphaseProxy* proxy) override {
            if (!impl->query_accepts(proxy, mask, triggers)) return true;
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const Slot& s = impl->of(o);
            const btTransform& t = o->getWorldTransform();
            if (s.desc.shape.type == ShapeType::box) {
                const auto* box = static_cast<const btBoxShape*>(s.shape.get());
                auto entry = enter_box(t.invXform(from), t.invXform(to), box->getHalfExtentsWithMargin());
                if (entry && entry->first < fraction) keep(o, entry->first, t.getBasis() * entry->second);
                return true;
            }
            if (starts_inside(s, t)) return true;
            btCollisionWorld::ClosestRayResultCallback cast(from, to);
            cast.m_closestHitFraction = fraction;
            cast.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), o, s.shape.get(), t,
                                            cast);
            if (cast.hasHit() && cast.m_closestHitFraction < fraction)
                keep(o, cast.m_closestHitFraction, cast.m_hitNormalWorld);
            return true;
        }

        // Whether the ray starts inside a sphere or a capsule: within its radius of the point or
        // segment at its core. The cast would meet such a volume at once, heading inwards.
        bool starts_inside(const Slot& s, const btTransform& t) const {
            btVector3 p = t.invXform(from);
            if (s.desc.shape.type == ShapeType::capsule) {
                const auto* capsule = static_cast<const btCapsuleShape*>(s.shape.get());
                btScalar half = capsule->getHalfHeight();
                p.setY(p.y() - std::clamp(p.y(), -half, half));
                return p.length2() < capsule->getRadius() * capsule->getRadius();
            }
            const auto* sphere = static_cast<const btSphereShape*>(s.shape.get());
            return p.length2() < sphere->getRadius() * sphere->getRadius();
        }

        void keep(const btCollisionObject* o, btScalar at, const btVector3& n) {
            object = o;
            fraction = at;
            normal = n;
        }

        Impl* impl;
        btVector3 from, to;
        LayerMask mask;
        TriggerHits triggers;
        const btCollisionObject* object = nullptr;  // the nearest volume met so far
        btScalar fraction = 1;                      // where along the segment it is met
        btVector3 normal{0, 0, 0};
    };

    // Declaration order matters: the world goes first, while the slots' objects still exist,
    // and the broadphase, dispatcher and configuration outlive it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    volume_table::VolumeTable<Slot> volumes;
    btCollisionWorld world;

    volume_table::LayerMatrix layers;
    volume_table::ContactLedger contacts;
};

// ------------------------------------------------------------------------------------------

VolumeId CollisionWorld::add(const VolumeDesc& desc) {
    check_layer(desc.layer);
    Impl& m = *impl_;
    std::uint32_t index = m.volumes.add(desc);
    Impl::Slot& s = m.volumes.slots[index];
    s.object = std::make_unique<btCollisionObject>();
    s.object->setUserIndex(static_cast<int>(index));
    m.rebuild_shape(s);
    m.place(s);
    if (desc.enabled) m.link(s);
    return m.volumes.id_of(index);
}

void CollisionWorld::remove(VolumeId id) {
    Impl& m = *impl_;
    Impl::Slot* s = m.volumes.get(id);
    if (!s) return;
    m.unlink(*s);
    m.contacts.forget(id.index);
    s->object.reset();
    s->shape.reset();
    m.volumes.remove(id.index);
}

// ------------------------------------------------------------------------------------------

const std::vector<ContactReport>& CollisionWorld::step() {
    Impl& m = *impl_;
    m.world.computeOverlappingPairs();

    // Broadphase pairs are boxes that may touch (and, for a while, boxes that touched recently);
    // the rules and the exact test decide.
    m.contacts.begin();
    btBroadphasePairArray& pairs = m.world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* oa = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* ob = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        Impl::Slot& a = m.of(oa);
        Impl::Slot& b = m.of(ob);
        // The cache keeps pairs of fattened boxes and drops stale ones only gradually; the
        // volumes' own boxes weed those out before the exact test.
        const btBroadphaseProxy* pa = pairs[i].m_pProxy0;
        const btBroadphaseProxy* pb = pairs[i].m_pProxy1;
        if (!volume_table::may_touch(a.desc, b.desc, m.layers) ||
            !TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax))
            continue;
        if (!m.touching(a, b)) continue;
        m.contacts.found(Impl::index_of(oa), Impl::index_of(ob));
    }
    return m.contacts.finish(m.volumes);
}

// ------------------------------------------------------------------------------------------

std::optional<RayHit> CollisionWorld::ray_cast(Vec3 origin, Vec3 direction, float max_distance,
                                               LayerMask mask, TriggerHits triggers) const {
    Impl& m = *impl_;
    float len = glm::length(direction);
    if (!(len > 0.f) || !(max_distance > 0.f) || mask == 0 || m.world.getNumCollisionObjects() == 0)
        return std::nullopt;
    Vec3 dir = direction / len;

    // An endless ray is cut where it leaves the box around every volume; a shorter segment
    // keeps the hit fraction (and so the hit distance) precise.
    btVector3 lo, hi;
    m.broadphase.getBroadphaseAabb(lo, hi);
    Vec3 mid = vec((lo + hi) * 0.5f);
    float reach = glm::length(origin - mid) + glm::length(vec(hi - lo)) * 0.5f + 1.f;
    float length = std::min(max_distance, reach);

    Impl::RayQuery query(m, bt(origin), bt(origin + dir * length), mask, triggers);
    m.broadphase.rayTest(query.from, query.to, query);
    if (!query.object) return std::nullopt;

    RayHit hit;
    hit.distance = query.fraction * length;
    if (hit.distance > max_distance) return std::nullopt;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(vec(query.normal));
    const Impl::Slot& s = m.of(query.object);
    hit.volume = m.volumes.id_of(Impl::index_of(query.object));
    hit.user = s.desc.user;
    return hit;
}

std::vector<VolumeId> CollisionWorld::contacts_now(VolumeId id) const {
    const Impl& m = *impl_;
    std::vector<VolumeId> out;
    const Impl::Slot* a = m.volumes.get(id);
    if (!a || !a->linked) return out;
    for (std::uint32_t i = 0; i < m.volumes.slots.size(); ++i) {
        const Impl::Slot& b = m.volumes.slots[i];
        if (&b == a || !b.linked || !volume_table::may_touch(a->desc, b.desc, m.layers)) continue;
        if (m.touching(*a, b)) out.push_back(m.volumes.id_of(i));
    }
    return out;
}

std::vector<VolumeId> CollisionWorld::overlap_sphere(Vec3 center, float radius, LayerMask mask,
                                                     TriggerHits triggers) const {
    Impl& m = *impl_;
    std::vector<VolumeId> out;
    if (!(radius >= 0.f) || mask == 0) return out;

    btSphereShape probe(std::max(radius, kMinRadius));
    btTransform where(btQuaternion::getIdentity(), bt(center));
    btVector3 lo, hi;
    probe.getAabb(where, lo, hi);

    // The broadphase offers the volumes whose boxes meet the sphere's box; the same exact test
    // as the contacts decides, so a query and a step never disagree about an overlap.
    struct Callback : btBroadphaseAabbCallback {
        Impl* impl = nullptr;
        LayerMask mask = 0;
        TriggerHits triggers = TriggerHits::include;
        const btSphereShape* probe = nullptr;
        const btTransform* where = nullptr;
        std::vector<VolumeId>* out = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            if (!impl->query_accepts(proxy, mask, triggers)) return true;
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const Impl::Slot& s = impl->of(o);
            if (Impl::touching(probe, *where, s.shape.get(), o->getWorldTransform()))
                out->push_back(impl->volumes.id_of(Impl::index_of(o)));
            return true;
        }
    } cb;
    cb.impl = &m;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.probe = &probe;
    cb.where = &where;
    cb.out = &out;
    m.broadphase.aabbTest(lo, hi, cb);
    return out;
}

}  // namespace engine

#include "platform/physics/collision_world_common.inc"
