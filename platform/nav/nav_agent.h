// A navigation agent on a scene object: the object walks the scene's navigation mesh.
//
// The crowd moves the agent; each frame the agent's position is copied into the object, and
// while it moves along a path the object turns towards its motion at `angular_speed` (an agent
// standing still, or without a path, leaves the object's heading to its owner). Disabling the
// component takes the agent out of the crowd (its path is dropped); enabling it puts the agent
// back where the object stands, so "disable, move the object, enable" moves the agent. A direct
// move of the object while the agent is enabled is taken over the same way.
#pragma once

#include "platform/nav/nav_world.h"
#include "platform/scene.h"

namespace engine {

class NavSystem;

class NavAgent : public Component {
  public:
    // Tuning, usually set by the template; changes take effect at the next navigation step.
    float speed = 3.5f;           ///< top speed, m/s
    float acceleration = 8.f;     ///< m/s²
    float angular_speed = 120.f;  ///< turn rate of the object, deg/s
    float radius = 0.5f;
    float height = 2.f;
    NavAvoidance avoidance = NavAvoidance::High;
    int priority = 50;  ///< 0 most important .. 99 least
    /// Whether the object is turned towards the agent's motion.
    bool update_rotation = true;

    /// Plans the way to `target` and follows it, replacing any path; `path_end` shows the new
    /// end at once. False when the agent is disabled or no way could be planned.
    bool set_destination(Vec3 target);
    /// Plans a path from where the agent stands to `target` into `path`, without following it.
    bool calculate_path(Vec3 target, NavPath& path) const;
    /// Follows the given path along its route.
    bool set_path(const NavPath& path);
    /// Drops the path; the agent stops at once.
    void reset_path();

    /// End of the current path; the agent's position when it has none.
    Vec3 path_end() const;
    bool has_path() const;
    NavPathStatus path_status() const;
    float remaining_distance() const;
    Vec3 velocity() const;
    /// Moves the agent (and its object) to the mesh point nearest to `position`.
    bool warp(Vec3 position);

    NavAgentId id() const { return id_; }

    void on_enable() override;
    void on_disable() override;
    ~NavAgent() override;

    // --- the navigation step (called by NavSystem) --------------------------------------------
    void before_step();
    void after_step(float dt);

  private:
    NavAgentParams params() const;
    NavWorld* world() const;

    NavSystem* system_ = nullptr;
    NavAgentId id_;
    Vec3 written_{0.f};  // the position last written into the object
};

}  // namespace engine
