// Navigation in a scene: the scene system that owns the `NavWorld` and steps it each frame, the
// components that feed the bake (`NavSource` on ground and blockers, `NavSurface` as the bake
// hook), and the registry through which agents and obstacles take part in the step.
//
// A scene's navigation is set up when the scene is built:
//
//   ground.add<engine::NavSurface>();                 // bakes when the build is created
//   ground.add<engine::NavSource>().role = engine::NavSource::Role::Ground;
//   fence.add<engine::NavSource>();                   // a blocker box (centre, size)
//
// `NavSurface` is created before every other component of its build, so the mesh exists when
// the agents and obstacles of the same build are enabled.
//
// Each frame, after the components' updates and the timed sequences, the system moves the
// obstacles that have stood still, takes over direct moves of agents' objects, carves, steps the
// crowd, and writes the agents' positions and headings back into their objects.
#pragma once

#include <climits>
#include <vector>

#include "platform/nav/nav_world.h"
#include "platform/scene.h"

namespace engine {

class NavAgent;
class NavObstacle;

class NavSystem : public SceneSystem {
  public:
    NavWorld world;

    /// The scene's navigation system, added on first use.
    static NavSystem& of(Scene& scene);

    /// Bakes the mesh from every active `NavSource` of the scene.
    bool bake(Scene& scene, const NavSettings& settings = {});
    /// The geometry the scene's sources describe (what `bake` builds from).
    static NavGeometry collect(const Scene& scene);

    void frame_step(Scene& scene, float dt) override;

    // --- used by the components ---------------------------------------------------------------
    void add(NavAgent& agent);
    void add(NavObstacle& obstacle);

  private:
    std::vector<Ref<NavAgent>> agents_;
    std::vector<Ref<NavObstacle>> obstacles_;
};

/// Marks an object as input of the bake: walkable ground, or a blocker cut out of it. The shape
/// is a box in the object's space, or triangles in the object's space when any are given.
class NavSource : public Component {
  public:
    enum class Role { Ground, Blocker };
    Role role = Role::Blocker;
    /// The box: its centre and size in the object's space. Ground walks on its top face.
    Vec3 center{0.f};
    Vec3 size{1.f};
    /// Triangles in the object's space (three indices each); they replace the box. Blocking
    /// triangles are solid geometry (walls, roofs), not volumes.
    std::vector<Vec3> vertices;
    std::vector<int> indices;

    void collect(NavGeometry& geometry) const;
};

/// The bake hook: when its build is created, the scene's mesh is baked from its sources, unless
/// `bake` has baked it already (a scene loaded in steps bakes in a step of its own).
class NavSurface : public Component {
  public:
    NavSettings settings;

    /// Bakes the scene's mesh from the sources there are now.
    void bake();
    bool baked() const { return baked_; }

    int creation_order() const override { return INT_MIN / 2; }
    void on_create() override;

  private:
    bool baked_ = false;
};

}  // namespace engine
