/*
 * Keeps a tree of objects with poses and runs their components' hooks frame by frame. Poses are
 * stored relative to the parent, and world values are worked out up the parent chain. Changes to
 * the tree or to a flag are written first and then reported to the scene, which decides which
 * components become created, live or stopped. Frames walk a cached list of live components,
 * rebuilt after `order_dirty_` is set. Destruction is only marked when asked for and carried out
 * at the end of the frame, so pointers held during a pass stay good.
 */
#include "platform/scene.h"

#include <cstring>
#include <stdexcept>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/engine.h"
#include "platform/log.h"

namespace engine {

// ---- Transform ---------------------------------------------------------------------------

namespace {

/// `a * b` as the maths library makes it, column by column with the terms summed in the same
/// order, but four rows at a time: the same single-precision operations, so the same bits, in a
/// fraction of the time (every moving part of every animal needs two of these a frame).
Mat4 multiply(const Mat4& a, const Mat4& b) {
#if defined(__SSE__)
    const __m128 a0 = _mm_loadu_ps(&a[0][0]), a1 = _mm_loadu_ps(&a[1][0]), a2 = _mm_loadu_ps(&a[2][0]),
                 a3 = _mm_loadu_ps(&a[3][0]);
    Mat4 r;
    // Column c of the result is the columns of `a` weighted by column c of `b`. For two moves
    // along x by 5 and 2, the last column is 2 * a0 + 1 * a3 = (7, 0, 0, 1). Reordering the sums
    // or fusing a multiply with an add could change the last bits.
    for (int c = 0; c < 4; ++c) {
        __m128 sum = _mm_mul_ps(a0, _mm_set1_ps(b[c][0]));
        sum = _mm_add_ps(sum, _mm_mul_ps(a1, _mm_set1_ps(b[c][1])));
        sum = _mm_add_ps(sum, _mm_mul_ps(a2, _mm_set1_ps(b[c][2])));
        sum = _mm_add_ps(sum, _mm_mul_ps(a3, _mm_set1_ps(b[c][3])));
        _mm_storeu_ps(&r[c][0], sum);
    }
    return r;
#else
    return a * b;
#endif
}

}  // namespace

// Scale applies to a point first, then rotation, then the move: with position (10, 0, 0), no
// rotation and scale 2, the point (1, 0, 0) lands on (12, 0, 0).
Mat4 Transform::local_matrix() const {
    Mat4 m = glm::translate(Mat4(1.f), local_position);
    m = multiply(m, glm::mat4_cast(local_rotation));
    m = glm::scale(m, local_scale);
    return m;
}

namespace {
// Raised before each use, so the first number given is 1 and 0 stays free to mean a matrix that
// was never made.
std::uint64_t g_world_versions = 0;
std::uint64_t g_structure_versions = 0;

// Only for types without padding bytes, which could differ between equal values.
template <class T>
bool same_bits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

const Mat4& Transform::world_matrix() const {
    // The parent first: its number tells whether what this one was made from still holds. Bits
    // rather than values are compared, so a -0 that became 0 (or a NaN) makes the matrix again
    // exactly as composing the chain would.
    const Mat4* parent_world = parent_ ? &parent_->world_matrix() : nullptr;
    // Read only after the parent's `world_matrix()` call above, which may have raised it. If a
    // parent goes from version 5 to 6, a child made from 5 sees the mismatch and is made again,
    // and so on down the chain.
    const std::uint64_t parent_version = parent_ ? parent_->world_version_ : 0;
    if (world_version_ != 0 && made_parent_ == parent_ && made_parent_version_ == parent_version &&
        same_bits(made_position_, local_position) && same_bits(made_rotation_, local_rotation) &&
        same_bits(made_scale_, local_scale))
        return world_;
    world_ = parent_world ? multiply(*parent_world, local_matrix()) : local_matrix();
    made_position_ = local_position;
    made_rotation_ = local_rotation;
    made_scale_ = local_scale;
    made_parent_ = parent_;
    made_parent_version_ = parent_version;
    // The fresh number is what tells the children, at their next reading, that their own matrices
    // are out of date.
    world_version_ = ++g_world_versions;
    return world_;
}

// World poses compose position, rotation and scale up the chain directly: no matrices, which
// matters because every animal reads and writes its pose several times a frame.
Vec3 Transform::position() const {
    // Each step takes the point from one parent's space to the next one out. A local (1, 0, 0)
    // under a root at (10, 0, 0) with scale 2 gives 10 + 2 * 1 = 12 on x.
    Vec3 p = local_position;
    for (const Transform* t = parent_; t; t = t->parent_) p = t->local_position + t->local_rotation * (t->local_scale * p);
    return p;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * local_rotation : local_rotation; }

// Multiplies the scales axis by axis and leaves rotations out, so with uneven scales under rotated
// parents it only approximates the true shape.
Vec3 Transform::lossy_scale() const { return parent_ ? parent_->lossy_scale() * local_scale : local_scale; }

// Unlike `position()`, the walk begins at this transform, so its own scale and rotation act on the
// point too.
Vec3 Transform::transform_point(Vec3 local) const {
    Vec3 p = local;
    for (const Transform* t = this; t; t = t->parent_) p = t->local_position + t->local_rotation * (t->local_scale * p);
    return p;
}

void Transform::set_position(Vec3 world) {
    if (!parent_) {
        local_position = world;
        return;
    }
    Vec3 scale = parent_->lossy_scale();
    // Undoes the parent's pose in reverse order: move, rotation, then scale. With the parent at x
    // = 10 and scale 2, a world x of 14 leaves 4, stored as 2.
    Vec3 local = glm::inverse(parent_->rotation()) * (world - parent_->position());
    // An axis the parent scales to zero cannot be undone, so it gets 0 rather than an infinity or
    // NaN.
    local_position = {scale.x != 0.f ? local.x / scale.x : 0.f, scale.y != 0.f ? local.y / scale.y : 0.f,
                      scale.z != 0.f ? local.z / scale.z : 0.f};
}

void Transform::set_rotation(Quat world) {
    // Normalizing keeps rounding errors from building up over repeated writes. A root stores the
    // rotation just as given.
    local_rotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

void Transform::set_position_and_rotation(Vec3 world, Quat rotation) {
    set_position(world);
    set_rotation(rotation);
}

void Transform::set_parent(Transform* parent, bool keep_world) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so making a transform its own parent is refused as
    // well. It runs before any link changes, so a throw leaves the tree as it was.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) throw std::logic_error("a transform cannot become its own descendant");
    // The world pose must be read while the old parent is still linked, since both calls climb
    // through `parent_`. Scale is not carried over: `local_scale` stays, so the world scale may
    // change.
    Vec3 pos = position();
    Quat rot = rotation();
    Transform* old = parent_;
    if (old) std::erase(old->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keep_world) set_position_and_rotation(pos, rot);
    // Reported last, because hooks may run from here and should see the new links and pose.
    owner_->scene().on_transform_parent_changed(*this, old);
}

// Each path part is matched against direct children only. For "Panel/OK" the head is "Panel" and
// the call on that child looks for "OK". If several children share the head's name, the next is
// tried when the first has no match for the rest.
Transform* Transform::find(const std::string& path) const {
    std::size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->object().name != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* t = c->find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

int Transform::sibling_index() const {
    const auto& list = parent_ ? parent_->children_ : owner_->scene().roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// The index counts places after this transform is taken out: moving the first of three children to
// 1 makes it the second. Values past the end are clamped to the last place. Roots are left where
// they are.
void Transform::set_sibling_index(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    owner_->scene().on_order_changed();
}

void Transform::set_as_last_sibling() { set_sibling_index(1 << 30); }

// ---- Component ---------------------------------------------------------------------------

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }
const Clock& Component::clock() const { return object_->scene().clock(); }

void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    bool was_live = live_;
    // Written before the scene is told, as the scene asks `is_active_and_enabled()` to decide what
    // runs.
    enabled_ = on;
    object_->scene().on_enabled_changed(*this, was_live);
}

bool Component::is_active_and_enabled() const {
    // An object marked for destruction counts as inactive at once, though its hooks run only when
    // the destruction is carried out.
    return enabled_ && object_->active_in_hierarchy() && !object_->destroy_pending();
}

void Component::start_sequence(Task task) { object_->scene().start_sequence(*this, std::move(task)); }
void Component::stop_sequences() { object_->scene().stop_sequences(*this); }

// ---- SceneObject -------------------------------------------------------------------------

SceneObject::SceneObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene), transform_(*this) {}

// Runs no hooks; the scene calls them before it frees an object.
SceneObject::~SceneObject() = default;

void SceneObject::set_layer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("physics layers run from 0 to 31");
    layer_ = layer;
}

// One hidden ancestor is enough to make the object inactive. The children's own flags are not
// touched, so they take effect again when the ancestor is shown.
bool SceneObject::active_in_hierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->object().active_) return false;
    return true;
}

void SceneObject::set_active(bool on) {
    if (active_ == on) return;
    // Taken before the flag changes. Under a hidden parent the answer is false before and after,
    // and the scene then runs no hooks.
    bool was = active_in_hierarchy();
    active_ = on;
    scene_->on_active_changed(*this, was);
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    // Must be set before the scene hears of the component, whose hooks may run at once and reach
    // their object through it. The reference stays valid when the vector grows, since the
    // component lives on the heap.
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->on_component_added(ref);
}

// ---- Scene -------------------------------------------------------------------------------

Scene::Scene(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), structure_version_(++g_structure_versions) {}

void Scene::structure_changed() { structure_version_ = ++g_structure_versions; }

Scene::~Scene() {
    // The suspended tasks go first, while the components their local variables may refer to still
    // exist.
    for (Sequence& s : sequences_)
        if (s.handle) s.handle.destroy();
    sequences_.clear();
    // Unloading a scene ends every component the same way destroying its object would, so
    // components that registered themselves somewhere (single instances) can take that back.
    // All hooks run before anything is freed, so they may still look at each other.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        for (auto& c : (*it)->components_) {
            // Only live components get `on_disable`, and only created ones `on_destroy`, so hooks
            // stay paired. The flag is cleared before the hook, which thus sees the component as
            // already off.
            if (c->live_) {
                c->live_ = false;
                c->on_disable();
            }
            if (c->created_) c->on_destroy();
        }
    for (Sequence& s : sequences_)  // any started by the hooks above
        if (s.handle) s.handle.destroy();
    sequences_.clear();
    // Children go before parents so nothing refers to a freed parent while tearing down.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) (*it)->components_.clear();
    objects_.clear();
}

SceneObject& Scene::create(std::string name, Transform* parent) {
    structure_changed();
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    // The links are made directly rather than through `set_parent`, so the local pose keeps its
    // defaults and the object starts at the parent's origin.
    if (parent) {
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
    } else {
        roots_.push_back(&o.transform_);
    }
    // Outside a build the object counts as built at once, and each component added to it is
    // created on the spot.
    o.built_ = build_depth_ == 0;
    return o;
}

SceneObject& Scene::instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
    // Builds nest: when this is called inside another build, the hooks wait for the outermost
    // `finish_build`.
    begin_build();
    SceneObject& root = create(tmpl.name, parent);
    // Placed before the builder runs, so the builder can read the root's world pose and children
    // find it in place.
    root.transform().set_position_and_rotation(position, rotation);
    if (tmpl.build) tmpl.build(root);
    finish_build();
    return root;
}

void Scene::begin_build() { ++build_depth_; }

void Scene::finish_build() {
    if (build_depth_ == 0) throw std::logic_error("finish_build without begin_build");
    if (--build_depth_ > 0) return;
    // Must come before the hooks, so that components they add to these objects are created
    // directly rather than left pending.
    for (auto& o : objects_) o->built_ = true;
    std::vector<Component*> list;
    // Taken out by a swap, because hooks may start builds of their own that fill `pending_create_`
    // while this list is being walked.
    list.swap(pending_create_);
    create_components(std::move(list));
}

void Scene::create_components(std::vector<Component*> list) {
    // Lower creation order wins, then the earlier addition: for orders 0, 0, -5 added in that
    // sequence, the third is created first, then the first and second.
    std::stable_sort(list.begin(), list.end(), [](Component* a, Component* b) {
        if (a->creation_order() != b->creation_order()) return a->creation_order() < b->creation_order();
        return a->order_ < b->order_;
    });
    // Each component may destroy or deactivate others while it is created, so test again.
    std::vector<std::shared_ptr<Lifetime>> lives;
    lives.reserve(list.size());
    // The shared lifetime records outlive the components, so a freed one is noticed without
    // reading through its pointer.
    for (Component* c : list) lives.push_back(c->lifetime());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!lives[i]->alive) continue;
        Component& c = *list[i];
        SceneObject& o = c.object();
        // A component skipped here stays uncreated until its object is shown, when
        // `on_active_changed` passes it in again.
        if (o.destroy_pending_ || !o.active_in_hierarchy()) continue;
        if (!c.created_) {
            // Set before the hook, so that if `on_create` leads back here for the same component
            // it is not created twice.
            c.created_ = true;
            c.on_create();
        }
        // `on_create` runs even for a disabled component; `on_enable` needs it to be enabled too.
        // The lifetime is checked again because the hook may have ended the component.
        if (lives[i]->alive) set_live(c, c.is_active_and_enabled());
    }
}

void Scene::on_component_added(Component& c) {
    structure_changed();
    c.order_ = next_order_++;
    if (build_depth_ > 0 || !c.object().built_) {
        pending_create_.push_back(&c);
        return;
    }
    create_components({&c});
}

// Lists a parent's components before its children's. Only the object's own flag is tested, so a
// hidden object cuts off its whole subtree, but hidden ancestors above the starting object go
// unnoticed.
void Scene::collect_components(SceneObject& o, std::vector<Component*>& out, bool include_inactive) const {
    if (!include_inactive && !o.active_self()) return;
    for (auto& c : o.components_) out.push_back(c.get());
    for (Transform* t : o.transform_.children_) collect_components(t->object(), out, include_inactive);
}

void Scene::on_active_changed(SceneObject& object, bool was_active) {
    structure_changed();
    // During a build only the version changes; the flag is judged when the build creates its
    // components.
    if (build_depth_ > 0 || !object.built_) return;
    bool now = object.active_in_hierarchy();
    if (now == was_active) return;
    std::vector<Component*> list;
    // Takes in hidden descendants too; `create_components` and `set_live` pass over those whose
    // state does not change.
    collect_components(object, list, true);
    if (now) {
        // Objects that were never active are created now, the same way a build creates them.
        create_components(list);
    } else {
        for (Component* c : list) {
            set_live(*c, false);
            // Hiding an object ends its sequences, whereas disabling a component leaves them
            // running, as `run_sequences` looks at the object only.
            stop_sequences(*c);
        }
    }
}

void Scene::on_enabled_changed(Component& c, bool was_live) {
    structure_changed();
    if (build_depth_ > 0 || !c.object().built_) return;
    // Reached for instance when one component enables another whose turn in the same creation
    // batch has not come. It is created early, and the batch then finds `created_` set.
    if (!c.created_) {
        create_components({&c});
        return;
    }
    set_live(c, c.is_active_and_enabled());
}

void Scene::set_live(Component& c, bool live) {
    // Asking for the present state does nothing, which keeps `on_enable` and `on_disable` strictly
    // alternating.
    if (c.live_ == live) return;
    c.live_ = live;
    order_dirty_ = true;
    if (live && !c.started_) starts_pending_ = true;
    if (live)
        c.on_enable();
    else
        c.on_disable();
}

void Scene::on_transform_parent_changed(Transform& t, Transform* old_parent) {
    structure_changed();
    order_dirty_ = true;
    bool was_root = old_parent == nullptr;
    bool is_root = t.parent() == nullptr;
    if (was_root && !is_root) std::erase(roots_, &t);
    if (!was_root && is_root) roots_.push_back(&t);
    // A move under an inactive parent (or out from under one) changes what is live.
    bool was_active = t.object().active_self();
    for (Transform* p = old_parent; p && was_active; p = p->parent())
        if (!p->object().active_self()) was_active = false;
    on_active_changed(t.object(), was_active);
}

void Scene::destroy(SceneObject& object) {
    if (object.destroy_pending_) return;
    structure_changed();  // marked objects no longer count as active
    // Marks the whole subtree but queues only its top, since `destroy_now` takes the children
    // along.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroy_pending_ = true;
        for (Transform* c : o->transform_.children_) stack.push_back(&c->object());
    }
    destroy_queue_.push_back(&object);
}

void Scene::destroy_now(SceneObject& object) {
    structure_changed();
    order_dirty_ = true;
    // Children first, so a parent's hooks still see a consistent tree above them.
    while (!object.transform_.children_.empty()) destroy_now(object.transform_.children_.back()->object());
    for (auto& c : object.components_) {
        if (c->live_) {
            c->live_ = false;
            c->on_disable();
        }
        stop_sequences(*c);
        if (c->created_) c->on_destroy();
    }
    // Unlinked only after the hooks, so they can still reach the parent.
    if (Transform* p = object.transform_.parent_)
        std::erase(p->children_, &object.transform_);
    else
        std::erase(roots_, &object.transform_);
    object.components_.clear();
    // This frees the object, so `object` must not be used afterwards.
    std::erase_if(objects_, [&](const std::unique_ptr<SceneObject>& o) { return o.get() == &object; });
}

void Scene::flush_destroyed() {
    // Hooks run during the pass may ask for more destructions; these land in the emptied queue and
    // are handled in the next round.
    while (!destroy_queue_.empty()) {
        std::vector<SceneObject*> queue;
        queue.swap(destroy_queue_);
        for (SceneObject* o : queue) {
            // A parent destroyed earlier in this pass has taken its children with it.
            bool exists = std::any_of(objects_.begin(), objects_.end(),
                                      [&](const std::unique_ptr<SceneObject>& p) { return p.get() == o; });
            if (exists) destroy_now(*o);
        }
    }
}

// ---- surviving scene loads -----------------------------------------------------------------

void Scene::keep_across_loads(SceneObject& object) {
    // The mark goes on the root, as only roots are looked at when trees are moved.
    Transform* root = &object.transform_;
    while (root->parent_) root = root->parent_;
    root->owner_->kept_ = true;
}

void Scene::move_kept_objects(Scene& to) {
    if (&to == this) return;
    // Collected first, because `move_tree` takes entries out of `roots_`.
    std::vector<SceneObject*> kept;
    for (Transform* r : roots_)
        if (r->owner_->kept_ && !r->owner_->destroy_pending_) kept.push_back(r->owner_);
    for (SceneObject* o : kept) move_tree(*o, to);
}

void Scene::move_tree(SceneObject& root, Scene& to) {
    std::vector<SceneObject*> tree{&root};
    // Indexed because the list grows as it is walked; parents come before their children.
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (Transform* c : tree[i]->transform_.children_) tree.push_back(c->owner_);

    std::vector<Component*> moved;
    for (SceneObject* o : tree) {
        auto it = std::find_if(objects_.begin(), objects_.end(),
                               [&](const std::unique_ptr<SceneObject>& p) { return p.get() == o; });
        if (it == objects_.end()) continue;
        // Only ownership changes hands. The object keeps its address, so links and pointers to it
        // stay valid.
        to.objects_.push_back(std::move(*it));
        objects_.erase(it);
        o->scene_ = &to;
        for (auto& c : o->components_) {
            moved.push_back(c.get());
            // Renumbered from the new scene's counter, so the moved components sort after those
            // already there.
            c->order_ = to.next_order_++;
            if (c->live_ && !c->started_) to.starts_pending_ = true;
        }
    }
    std::erase(roots_, &root.transform_);
    to.roots_.push_back(&root.transform_);

    auto is_moved = [&](const Component* c) { return std::find(moved.begin(), moved.end(), c) != moved.end(); };
    std::erase_if(pending_create_, [&](Component* c) {
        if (!is_moved(c)) return false;
        to.pending_create_.push_back(c);
        return true;
    });
    // A waiting sequence keeps the time it has left, counted on its new scene's clock.
    std::erase_if(sequences_, [&](Sequence& s) {
        if (!s.handle || !is_moved(s.owner)) return false;
        auto& p = s.handle.promise();
        // A sequence due at 12 when the old clock reads 10 has 2 seconds left; on a clock reading
        // 50 it wakes at 52.
        p.wake_at = p.wake_at - clock_.time + to.clock_.time;
        // The task must stop reading the old scene's clock, which goes away with that scene.
        p.clock = &to.clock_.time;
        to.sequences_.push_back(s);
        return true;
    });
    order_dirty_ = true;
    to.order_dirty_ = true;
    structure_changed();
    to.structure_changed();
}

template <class Fn>
void Scene::for_each_live(Fn&& fn) {
    // The live components in tree order are kept in a list that is rebuilt only after the tree
    // or a component's state has changed. Objects and components made during a pass wait for
    // the next one; nothing is freed before the end of the frame, so the list stays valid.
    if (order_dirty_) {
        // Cleared before the hooks run, so a change they make marks the list for the next pass.
        order_dirty_ = false;
        live_order_.clear();
        std::vector<Component*> part;
        for (Transform* r : roots_) {
            part.clear();
            collect_components(r->object(), part, false);
            for (Component* c : part)
                if (c->live_) live_order_.push_back(c);
        }
    }
    for (std::size_t i = 0, n = live_order_.size(); i < n && i < live_order_.size(); ++i) {
        Component* c = live_order_[i];
        // Tested again because an earlier hook in the same pass may have turned this component
        // off.
        if (c->live_) fn(*c);
    }
}

void Scene::run_starts() {
    // A first run may enable or show other components; they get theirs in the same frame, so
    // they take part in it (an animation started on the first frame already plays on it).
    for (int round = 0; starts_pending_ && round < 8; ++round) {
        starts_pending_ = false;
        for_each_live([](Component& c) {
            if (!c.started_) {
                c.started_ = true;
                c.on_start();
            }
        });
    }
}

void Scene::frame(float real_dt) {
    if (build_depth_ > 0) throw std::logic_error("a scene cannot run while it is being built");
    // Caps the step after a long stall. With a cap of 0.1, a frame of 0.5 s at time scale 2 moves
    // scaled time by 0.2, while unscaled time moves by the full 0.5.
    float real = std::min(real_dt, clock_.max_delta);
    clock_.unscaled_delta = real_dt;
    clock_.delta = real * clock_.time_scale;
    clock_.time += clock_.delta;
    clock_.unscaled_time += real_dt;
    clock_.since_startup += real_dt;
    ++clock_.frame;

    run_starts();

    fixed_accumulator_ += clock_.delta;
    // Whole steps are taken and the rest is kept: with steps of 0.02, a first frame of 0.05 runs
    // two and leaves 0.01. At time scale 0 nothing is added.
    while (fixed_accumulator_ >= clock_.fixed_delta) {
        fixed_accumulator_ -= clock_.fixed_delta;
        clock_.in_fixed_step = true;
        for_each_live([](Component& c) {
            // A component that became live after `run_starts` waits for its `on_start` in a later
            // frame. An override must not call the base hook, which would set the quiet bit and
            // end its calls.
            if (c.started_ && !(c.quiet_hooks_ & Component::kQuietFixed)) c.on_fixed_update();
        });
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixed_step(*this);  // may add systems
        clock_.in_fixed_step = false;
    }

    for_each_live([](Component& c) {
        if (c.started_ && !(c.quiet_hooks_ & Component::kQuietUpdate)) c.on_update();
    });
    run_sequences();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->frame_step(*this, clock_.delta);
    for_each_live([](Component& c) {
        if (c.started_ && !(c.quiet_hooks_ & Component::kQuietLate)) c.on_late_update();
    });
    flush_destroyed();
}

// ---- timed sequences -----------------------------------------------------------------------

bool Scene::step_sequence(Sequence& s) {
    s.handle.resume();
    // Checked before `done()`, so a failure is passed on to the caller rather than taken for a
    // normal end. The exception pointer keeps the error alive after the task is destroyed.
    if (auto err = s.handle.promise().error) {
        s.handle.destroy();
        s.handle = {};
        std::rethrow_exception(err);
    }
    if (s.handle.done()) {
        s.handle.destroy();
        s.handle = {};
        return false;
    }
    return true;
}

void Scene::start_sequence(Component& owner, Task task) {
    // From here the scene owns the task and must destroy it. An empty one is ignored.
    Task::Handle h = task.release();
    if (!h) return;
    // Set before the first step, which may already reach a timed wait.
    h.promise().clock = &clock_.time;
    Sequence s{&owner, owner.lifetime(), h};
    // Kept only if it is still waiting; a task that finishes in its first step never enters the
    // list.
    if (step_sequence(s)) sequences_.push_back(s);
}

void Scene::stop_sequences(Component& owner) {
    for (Sequence& s : sequences_)
        if (s.owner == &owner && s.handle) {
            // The entry is emptied, not erased, because `run_sequences` may be walking the list by
            // index; it sweeps out empty entries at its end.
            s.handle.destroy();
            s.handle = {};
        }
}

void Scene::run_sequences() {
    // Sequences started while these run have already taken their first step.
    std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, as a step may start other sequences and make the vector move its storage.
        Sequence s = sequences_[i];
        if (!s.handle) continue;
        // The lifetime is tested first, since the owner's pointer may only be followed while it is
        // alive.
        if (!s.owner_life->alive || !s.owner->object().active_in_hierarchy()) {
            s.handle.destroy();
            sequences_[i].handle = {};
            continue;
        }
        auto& p = s.handle.promise();
        if (!p.next_frame && clock_.time < p.wake_at) continue;
        p.next_frame = false;
        sequences_[i].handle = {};  // not stoppable from inside its own step
        // Put back by index, as a reference taken before the step might no longer be valid.
        if (step_sequence(s)) sequences_[i].handle = s.handle;
    }
    std::erase_if(sequences_, [](const Sequence& s) { return !s.handle; });
}

// ---- lookups -----------------------------------------------------------------------------

SceneObject* Scene::find(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->name == name && !o->destroy_pending_) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::find_with_tag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o->tag == tag && !o->destroy_pending_) out.push_back(o.get());
    return out;
}

}  // namespace engine
