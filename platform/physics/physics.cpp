#include "platform/physics/physics.h"

#include <memory>
#include <utility>

#include "platform/ui/ui.h"

namespace engine {

// ---- Collider ------------------------------------------------------------------------------

Collider::~Collider() {
    // Normally on_disable has already detached us; this covers a teardown without hooks.
    if (Physics* p = physics_.get()) p->detach(*this);
}

void Collider::on_enable() {
    Physics::of(scene()).attach(*this);
}

void Collider::on_disable() {
    if (Physics* p = physics_.get()) p->detach(*this);
}

Shape RectCollider::shape() const {
    const auto* rect = object().get<ui::UiRect>();
    if (!rect) return Shape::box(Vec3(0.f));
    ui::Rect r = rect->canvas_rect();
    Vec3 half(r.w * 0.5f * size_scale.x, r.h * 0.5f * size_scale.y, 1.f);
    return Shape::box(glm::abs(half), Vec3(r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0.f));
}

// ---- Physics -------------------------------------------------------------------------------

Physics& Physics::of(Scene& scene) {
    if (Physics* p = scene.system<Physics>()) return *p;
    return scene.add_system<Physics>();
}

const PhysicsBody* Physics::body_of(Collider& c) {
    const std::uint64_t version = c.scene().structure_version();
    if (!c.body_known_ || c.body_version_ != version) {
        c.body_ = c.object().get_in_parent<PhysicsBody>();
        c.body_version_ = version;
        c.body_known_ = true;
    }
    return c.body_;
}

// What a collider's volume should be right now, read from the collider and its object.
VolumeDesc Physics::describe(Collider& c) {
    const SceneObject& o = c.object();
    const Transform& t = o.transform();
    VolumeDesc d;
    d.shape = c.shape();
    if (!c.canvas_space()) {
        // Canvas volumes carry their placement in their shape; their pose stays at the origin.
        d.pose.position = t.position();
        d.pose.rotation = t.rotation();
        d.pose.scale = t.lossy_scale();
    }
    d.layer = o.layer();
    d.is_trigger = c.is_trigger;
    // Colliders of one body are parts of one thing and never report each other.
    const PhysicsBody* body = body_of(c);
    d.has_body = body != nullptr;
    d.owner = body ? &body->object() : &o;
    d.user = &c;
    return d;
}

namespace {

bool same_shape(const Shape& a, const Shape& b) {
    return a.type == b.type && a.center == b.center && a.half_extents == b.half_extents &&
           a.radius == b.radius && a.height == b.height;
}

}  // namespace

void Physics::attach(Collider& c) {
    if (c.physics_.get() == this) return;
    c.in_canvas_world_ = c.canvas_space();
    c.volume_ = world_of(c).add(describe(c));
    c.physics_ = Ref<Physics>(this);
    c.registry_index_ = colliders_.size();
    colliders_.push_back(&c);
}

void Physics::detach(Collider& c) {
    if (c.physics_.get() != this) return;
    world_of(c).remove(c.volume_);
    std::size_t i = c.registry_index_;
    colliders_[i] = colliders_.back();
    colliders_[i]->registry_index_ = i;
    colliders_.pop_back();
    c.volume_ = VolumeId{};
    c.physics_ = nullptr;
}

void Physics::sync(Collider& c) {
    CollisionWorld& w = world_of(c);
    VolumeDesc now = describe(c);
    const VolumeDesc& was = *w.find(c.volume_);
    w.set_pose(c.volume_, now.pose);  // free when unchanged
    if (!same_shape(now.shape, was.shape)) w.set_shape(c.volume_, now.shape);
    if (now.layer != was.layer) w.set_layer(c.volume_, now.layer);
    if (now.is_trigger != was.is_trigger) w.set_trigger(c.volume_, now.is_trigger);
    if (now.has_body != was.has_body) w.set_body(c.volume_, now.has_body);
    if (now.owner != was.owner) w.set_owner(c.volume_, now.owner);
}

void Physics::sync() {
    for (Collider* c : colliders_) sync(*c);
}

void Physics::deliver(Collider& target, Collider& other, bool enter) {
    // Hooks may add components to this object or switch any of them off; work from a
    // snapshot and ask each one again just before it is called.
    const auto& list = target.object().components();
    std::vector<std::pair<Component*, std::shared_ptr<Lifetime>>> snapshot;
    snapshot.reserve(list.size());
    for (const auto& c : list) snapshot.emplace_back(c.get(), c->lifetime());
    for (auto& [c, life] : snapshot) {
        if (!life->alive || !c->is_active_and_enabled()) continue;
        if (enter)
            c->on_trigger_enter(other);
        else
            c->on_trigger_exit(other);
    }
}

void Physics::fixed_step(Scene&) {
    sync();
    deliver_reports(world_);
    deliver_reports(canvas_world_);
}

void Physics::deliver_reports(CollisionWorld& world) {
    reports_ = world.step();
    for (const ContactReport& r : reports_) {
        // A hook earlier in this list may have switched either collider off, which forgets
        // its contacts; a forgotten contact reports nothing more.
        if (!world.contains(r.a) || !world.contains(r.b)) continue;
        auto* a = static_cast<Collider*>(r.user_a);
        auto* b = static_cast<Collider*>(r.user_b);
        deliver(*a, *b, r.enter);
        if (!world.contains(r.a) || !world.contains(r.b)) continue;
        deliver(*b, *a, r.enter);
    }
}

// ---- queries -------------------------------------------------------------------------------

namespace {

std::optional<RaycastHit> to_hit(const std::optional<RayHit>& h) {
    if (!h) return std::nullopt;
    return RaycastHit{static_cast<Collider*>(h->user), h->point, h->normal, h->distance};
}

}  // namespace

std::optional<RaycastHit> Physics::ray_cast(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                                            TriggerHits triggers) {
    sync();
    return to_hit(world_.ray_cast(origin, direction, max_distance, mask, triggers));
}

std::optional<RaycastHit> Physics::ray_cast(Vec3 origin, Vec3 direction, float max_distance) {
    sync();
    return to_hit(world_.ray_cast(origin, direction, max_distance));
}

std::vector<Collider*> Physics::overlap_sphere(Vec3 center, float radius, LayerMask mask,
                                               TriggerHits triggers) {
    sync();
    std::vector<Collider*> out;
    for (VolumeId id : world_.overlap_sphere(center, radius, mask, triggers))
        out.push_back(static_cast<Collider*>(world_.user(id)));
    return out;
}

std::vector<Collider*> Physics::contacts_now(const Collider& collider) {
    // Only the asking collider's own world needs to be up to date.
    for (Collider* c : colliders_)
        if (c->in_canvas_world_ == collider.in_canvas_world_) sync(*c);
    CollisionWorld& w = world_of(collider);
    std::vector<Collider*> out;
    for (VolumeId id : w.contacts_now(collider.volume())) out.push_back(static_cast<Collider*>(w.user(id)));
    return out;
}

}  // namespace engine
