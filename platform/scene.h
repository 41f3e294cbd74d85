// Scenes, scene objects, transforms and components: the tree that every part of the game lives in.
//
// A `Scene` owns a tree of `SceneObject`s. Each object has a name, a tag, a physics layer, an
// active flag, a `Transform` and a list of `Component`s. The scene calls the components' hooks
// in a fixed order:
//
//   on_create   once, when the object is first active (after the scene or template is built)
//   on_enable   each time the component becomes enabled on an active object
//   on_start    once, before the component's first frame
//   on_fixed_update, trigger reports    each fixed step (0.02 s of scaled time)
//   on_update   each frame
//   timed sequences resume after the frame's updates
//   on_late_update   each frame, after the sequences and the engine systems
//   on_disable  each time it stops being enabled and active
//   on_destroy  once, when it is destroyed (destruction waits for the end of the frame)
//
// Within one build (a scene or a template), components are created in the order of their
// `creation_order()` and then in the order they were added, so the scene author controls who
// comes first (the saved progress loads before the game controller reads it).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/task.h"
#include "platform/time.h"

namespace engine {

class Collider;
class Component;
class Engine;
class Scene;
class SceneObject;

// ------------------------------------------------------------------------------------------
/// Position, rotation and scale of an object relative to its parent, and the parent-child links.
class Transform : public Tracked {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& object() const { return *owner_; }

    // Local pose, relative to the parent.
    Vec3 local_position{0.f};
    Quat local_rotation = identity_rotation();
    Vec3 local_scale{1.f};

    /// World pose.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossy_scale() const;
    void set_position(Vec3 world);
    void set_rotation(Quat world);
    void set_position_and_rotation(Vec3 world, Quat rotation);

    /// The object's axes in world space.
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Mat4 local_matrix() const;
    /// Local to world. Kept between calls and made again only when this transform's local pose,
    /// its parent or the parent's world matrix has changed, so reading it every frame for every
    /// drawn object costs a few comparisons up the parent chain (the result is the same, bit for
    /// bit, as composing the chain afresh).
    const Mat4& world_matrix() const;
    /// Changes whenever `world_matrix()` gives a different matrix (one counter for all
    /// transforms, so a transform that replaces another never repeats its number).
    std::uint64_t world_version() const {
        world_matrix();
        return world_version_;
    }
    Vec3 transform_point(Vec3 local) const;

    Transform* parent() const { return parent_; }
    /// Moves this transform under `parent` (null: the scene root). `keep_world` keeps the world pose.
    void set_parent(Transform* parent, bool keep_world = true);
    const std::vector<Transform*>& children() const { return children_; }
    int child_count() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    /// Finds a descendant by a '/'-separated path of names ("Panel/OK").
    Transform* find(const std::string& path) const;
    int sibling_index() const;
    void set_sibling_index(int index);  // changes the order components run in
    void set_as_last_sibling();

private:
    friend class Scene;
    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // The world matrix as last made, and what it was made from. The local pose is public and
    // written directly everywhere, so it is compared with copies rather than tracked by setters.
    mutable Mat4 world_{1.f};
    mutable Vec3 made_position_{0.f};
    mutable Quat made_rotation_ = identity_rotation();
    mutable Vec3 made_scale_{1.f};
    mutable const Transform* made_parent_ = nullptr;
    mutable std::uint64_t made_parent_version_ = 0;
    mutable std::uint64_t world_version_ = 0;  // 0: never made
};

// ------------------------------------------------------------------------------------------
/// Base of every behaviour attached to a scene object.
class Component : public Tracked {
public:
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    const Clock& clock() const;

    bool enabled() const { return enabled_; }
    /// Enables or disables the component; hooks run when its object is active.
    void set_enabled(bool on);
    /// Enabled and on an object that is active in the hierarchy.
    bool is_active_and_enabled() const;

    /// Starts a timed sequence owned by this component; it runs at once up to its first wait.
    void start_sequence(Task task);
    /// Drops every running sequence of this component.
    void stop_sequences();

    /// Lower values are created first within one build. The default is 0.
    virtual int creation_order() const { return 0; }

    // Hooks (see the file comment for their order).
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    // The frame's passes skip the per-frame hooks a component leaves as they are: the empty
    // ones mark themselves the first time they run.
    virtual void on_fixed_update() { quiet_hooks_ |= kQuietFixed; }
    virtual void on_update() { quiet_hooks_ |= kQuietUpdate; }
    virtual void on_late_update() { quiet_hooks_ |= kQuietLate; }
    virtual void on_trigger_enter(Collider& other) {}
    virtual void on_trigger_exit(Collider& other) {}
    virtual void on_disable() {}
    virtual void on_destroy() {}

private:
    friend class Scene;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // on_enable has run without a matching on_disable
    long order_ = 0;     // position in the scene's list of components
    static constexpr unsigned char kQuietFixed = 1, kQuietUpdate = 2, kQuietLate = 4;
    unsigned char quiet_hooks_ = 0;  // the per-frame hooks found empty
};

// ------------------------------------------------------------------------------------------
/// One node of the scene tree.
class SceneObject : public Tracked {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    int layer() const { return layer_; }
    void set_layer(int layer);

    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    /// Shows or hides the object and its children; hooks run as they become (in)active.
    void set_active(bool on);

    /// Adds a component; it is created right away when the object is live, else with its build.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// The first component of type T, or null.
    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// All components of type T on this object.
    template <class T>
    std::vector<T*> get_all() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// The first component of type T on this object or a descendant (depth first).
    template <class T>
    T* get_in_children(bool include_inactive = false) const;
    /// Every component of type T on this object and its descendants (depth first).
    template <class T>
    std::vector<T*> get_all_in_children(bool include_inactive = false) const;
    /// The first component of type T on this object or an ancestor.
    template <class T>
    T* get_in_parent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    bool destroy_pending() const { return destroy_pending_; }

private:
    friend class Scene;
    void attach(std::unique_ptr<Component> c);

    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool active_ = true;
    bool built_ = false;  // its build has finished, so hooks may run
    bool destroy_pending_ = false;
    bool kept_ = false;  // a root that survives scene loads
};

// ------------------------------------------------------------------------------------------
/// A recipe for an object tree: a builder function plus the tuning values it captured.
struct Template {
    std::string name;
    /// Fills the freshly made root object (components, children).
    std::function<void(SceneObject& root)> build;
};

// ------------------------------------------------------------------------------------------
/// An engine facility owned by a scene that takes part in its frame (physics, navigation,
/// animation, audio). Systems run in the order they were added.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// After the components' fixed updates, once per fixed step.
    virtual void fixed_step(Scene&) {}
    /// After the components' frame updates and the timed sequences.
    virtual void frame_step(Scene&, float dt) {}
};

// ------------------------------------------------------------------------------------------
class Scene {
public:
    explicit Scene(Engine& engine, std::string name = "scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

    /// Makes a new object. Inside a build its hooks wait for `finish_build`; otherwise it is
    /// created at once.
    SceneObject& create(std::string name, Transform* parent = nullptr);

    /// Builds a template's tree at a position and rotation under a parent and creates it.
    SceneObject& instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent = nullptr);

    /// Everything made between `begin_build` and `finish_build` is created together, in creation
    /// order, when the build finishes (the scene's own content build uses this).
    void begin_build();
    void finish_build();

    /// Destroys an object and its children at the end of the frame.
    void destroy(SceneObject& object);

    /// Marks the tree `object` belongs to (its root and everything below it) to survive scene
    /// loads: when the scene manager loads the next scene, it carries the tree over into its kept
    /// scene, which is never unloaded. In a scene that no manager loads this changes nothing.
    void keep_across_loads(SceneObject& object);
    /// Moves every tree marked by `keep_across_loads` into `to`, with its components and their
    /// timed sequences, keeping their state (created, started, enabled). Only plain components
    /// travel well: colliders and navigation agents belong to this scene's engine systems.
    void move_kept_objects(Scene& to);

    /// Advances the scene by one frame of `real_dt` seconds of real time.
    void frame(float real_dt);
    /// Carries out the destructions asked for so far (the end of a frame does this by itself).
    void flush_end_of_frame() { flush_destroyed(); }

    /// The first object with this name (active or not), or null.
    SceneObject* find(const std::string& name) const;
    /// Every object with this tag.
    std::vector<SceneObject*> find_with_tag(const std::string& tag) const;
    /// Every component of type T in the scene, in tree order.
    template <class T>
    std::vector<T*> find_all(bool include_inactive = true) const {
        std::vector<T*> out;
        for (Transform* r : roots_) {
            auto part = r->object().get_all_in_children<T>(include_inactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    /// The first component of type T in the scene, or null.
    template <class T>
    T* find_first(bool include_inactive = true) const {
        for (Transform* r : roots_)
            if (T* t = r->object().get_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    const std::vector<Transform*>& roots() const { return roots_; }

    /// Changes whenever the scene's structure changes in a way that changes what `find_all`
    /// and `is_active_and_enabled` say: objects made, destroyed (or marked for it), moved to
    /// another parent, scene or place among their siblings, shown or hidden, components added,
    /// enabled or disabled. Numbers come from one counter for all scenes, so a scene never
    /// repeats another's. Facilities that keep lists of components between frames rebuild them
    /// when it changes.
    std::uint64_t structure_version() const { return structure_version_; }
    /// Something derived from this scene that a facility keeps between frames (the drawing
    /// walk's lists), made on first use and freed with the scene; one per type.
    template <class T>
    T& kept_data() const {
        std::shared_ptr<void>& slot = kept_data_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    /// Adds an engine system; the scene owns it.
    template <class T, class... Args>
    T& add_system(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }
    /// The system of type T, or null.
    template <class T>
    T* system() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // --- used by SceneObject and Component --------------------------------------------------
    void on_order_changed() {
        order_dirty_ = true;
        structure_changed();
    }
    void structure_changed();
    void on_component_added(Component& c);
    void on_active_changed(SceneObject& object, bool was_active);
    void on_enabled_changed(Component& c, bool was_live);
    void start_sequence(Component& owner, Task task);
    void stop_sequences(Component& owner);
    void on_transform_parent_changed(Transform& t, Transform* old_parent);

private:
    struct Sequence {
        Component* owner;
        std::shared_ptr<Lifetime> owner_life;
        Task::Handle handle;
    };

    void create_tree(SceneObject& root);
    void move_tree(SceneObject& root, Scene& to);
    void create_components(std::vector<Component*> list);
    void refresh_live(SceneObject& object);
    void set_live(Component& c, bool live);
    void run_starts();
    void run_sequences();
    bool step_sequence(Sequence& s);
    void flush_destroyed();
    void destroy_now(SceneObject& object);
    void collect_components(SceneObject& o, std::vector<Component*>& out, bool include_inactive) const;
    template <class Fn>
    void for_each_live(Fn&& fn);

    Engine* engine_;
    std::string name_;
    Clock clock_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Sequence> sequences_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneObject*> destroy_queue_;
    std::vector<Component*> pending_create_;
    int build_depth_ = 0;
    long next_order_ = 0;
    double fixed_accumulator_ = 0.0;
    std::vector<Component*> live_order_;  // live components in tree order (see for_each_live)
    bool order_dirty_ = true;
    bool starts_pending_ = false;  // some live component has not had its first run yet
    std::uint64_t structure_version_;
    mutable std::unordered_map<std::type_index, std::shared_ptr<void>> kept_data_;
};

// ------------------------------------------------------------------------------------------
template <class T>
T* SceneObject::get_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy()) return nullptr;
    if (T* t = get<T>()) return t;
    for (Transform* c : transform_.children())
        if (T* t = c->object().get_in_children<T>(include_inactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::get_all_in_children(bool include_inactive) const {
    std::vector<T*> out;
    if (!include_inactive && !active_in_hierarchy()) return out;
    auto mine = get_all<T>();
    out.insert(out.end(), mine.begin(), mine.end());
    for (Transform* c : transform_.children()) {
        auto part = c->object().get_all_in_children<T>(include_inactive);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

template <class T>
T* SceneObject::get_in_parent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->object().get<T>()) return c;
    return nullptr;
}

}  // namespace engine
