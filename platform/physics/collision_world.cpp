#include "platform/physics/collision_world.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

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

void check_layer(int layer) {
    if (layer < 0 || layer >= kLayerCount) throw std::out_of_range("physics layers run from 0 to 31");
}

std::uint64_t pair_key(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t{a} << 32) | b;
}

}  // namespace

// ------------------------------------------------------------------------------------------

struct CollisionWorld::Impl {
    struct Slot {
        VolumeDesc desc;
        std::unique_ptr<btCollisionObject> object;
        std::unique_ptr<btCollisionShape> shape;
        Vec3 shape_scale{1.f};  // the scale the Bullet shape was built for
        std::uint32_t generation = 0;
        std::uint64_t serial = 0;  // order of creation; keeps reports in a stable order
        bool live = false;
        bool linked = false;  // in the Bullet world (live and enabled)
    };

    Impl() : config(small_pools()), dispatcher(&config), world(&dispatcher, &broadphase, &config) {
        world.setForceUpdateAllAabbs(false);
        std::fill(std::begin(layer_matrix), std::end(layer_matrix), kAllLayers);
    }

    ~Impl() {
        for (Slot& s : slots)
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

    Slot* get(VolumeId id) {
        if (!id.valid() || id.index >= slots.size()) return nullptr;
        Slot& s = slots[id.index];
        return s.live && s.generation == id.generation ? &s : nullptr;
    }

    Slot& of(const btCollisionObject* o) { return slots[static_cast<std::size_t>(o->getUserIndex())]; }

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
        const VolumeDesc& d = of(o).desc;
        if (!(mask & layer_bit(d.layer))) return false;
        return triggers == TriggerHits::include || !d.is_trigger;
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
    std::vector<Slot> slots;
    btCollisionWorld world;

    std::vector<std::uint32_t> free;
    int live_count = 0;
    std::uint64_t next_serial = 0;
    LayerMask layer_matrix[kLayerCount];
    std::vector<std::uint64_t> contacts;  // sorted keys of the pairs in contact
    std::vector<std::uint64_t> found;     // scratch of step()
    std::vector<ContactReport> reports;
};

// ------------------------------------------------------------------------------------------

CollisionWorld::CollisionWorld() : impl_(std::make_unique<Impl>()) {}
CollisionWorld::~CollisionWorld() = default;

VolumeId CollisionWorld::add(const VolumeDesc& desc) {
    check_layer(desc.layer);
    Impl& m = *impl_;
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
    s.serial = m.next_serial++;
    s.live = true;
    s.object = std::make_unique<btCollisionObject>();
    s.object->setUserIndex(static_cast<int>(index));
    m.rebuild_shape(s);
    m.place(s);
    if (desc.enabled) m.link(s);
    ++m.live_count;
    return VolumeId{index, s.generation};
}

void CollisionWorld::remove(VolumeId id) {
    Impl& m = *impl_;
    Impl::Slot* s = m.get(id);
    if (!s) return;
    m.unlink(*s);
    m.forget_contacts(id.index);
    s->object.reset();
    s->shape.reset();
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
    if (pose.scale != s->shape_scale) impl_->rebuild_shape(*s);
    impl_->place(*s);
    return true;
}

bool CollisionWorld::set_shape(VolumeId id, const Shape& shape) {
    Impl::Slot* s = impl_->get(id);
    if (!s) return false;
    s->desc.shape = shape;
    impl_->rebuild_shape(*s);
    impl_->place(*s);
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
    if (s->desc.is_trigger == is_trigger) return true;
    s->desc.is_trigger = is_trigger;
    // The broadphase filter depends on the flag; a fresh proxy picks up the pairs it now needs.
    if (s->linked) {
        impl_->unlink(*s);
        impl_->link(*s);
    }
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
    if (enabled) {
        m.link(*s);
    } else {
        m.unlink(*s);
        m.forget_contacts(id.index);
    }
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
    m.world.computeOverlappingPairs();

    // Broadphase pairs are boxes that may touch (and, for a while, boxes that touched recently);
    // the rules and the exact test decide.
    m.found.clear();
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
        if (!m.may_touch(a, b) ||
            !TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax))
            continue;
        if (!m.touching(a, b)) continue;
        m.found.push_back(pair_key(static_cast<std::uint32_t>(oa->getUserIndex()),
                                   static_cast<std::uint32_t>(ob->getUserIndex())));
    }
    std::sort(m.found.begin(), m.found.end());
    m.found.erase(std::unique(m.found.begin(), m.found.end()), m.found.end());

    m.reports.clear();
    auto report = [&](std::uint64_t key, bool enter) {
        auto ia = static_cast<std::uint32_t>(key >> 32);
        auto ib = static_cast<std::uint32_t>(key);
        if (m.slots[ib].serial < m.slots[ia].serial) std::swap(ia, ib);
        const Impl::Slot& a = m.slots[ia];
        const Impl::Slot& b = m.slots[ib];
        m.reports.push_back(
            {VolumeId{ia, a.generation}, VolumeId{ib, b.generation}, a.desc.user, b.desc.user, enter});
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
    hit.volume = VolumeId{static_cast<std::uint32_t>(query.object->getUserIndex()), s.generation};
    hit.user = s.desc.user;
    return hit;
}

std::optional<RayHit> CollisionWorld::ray_cast(Vec3 origin, Vec3 direction, float max_distance) const {
    return ray_cast(origin, direction, max_distance, kDefaultRaycastLayers, TriggerHits::include);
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
                out->push_back(VolumeId{static_cast<std::uint32_t>(o->getUserIndex()), s.generation});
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
