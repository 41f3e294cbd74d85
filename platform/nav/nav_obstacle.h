// A carving obstacle on a scene object (a gate leaf): an oriented box cut out of the navigation
// mesh while the component is enabled. When the object moves, the cut follows it once the object
// has stood still for `time_to_stationary` seconds; until then the old cut stays.
#pragma once

#include "platform/nav/nav_world.h"
#include "platform/scene.h"

namespace engine {

class NavSystem;

class NavObstacle : public Component {
  public:
    /// The box in the object's space: its centre and size (scaled with the object).
    Vec3 center{0.f, 0.5f, 0.f};
    Vec3 size{1.f};
    float time_to_stationary = 0.5f;

    /// Whether the box is cut out of the mesh (from the next navigation step on).
    bool carving() const;

    void on_enable() override;
    void on_disable() override;
    ~NavObstacle() override;

    /// Called by NavSystem before each navigation step.
    void sync(float dt);

  private:
    struct Pose {
        Vec3 center{0.f}, half{0.f};
        float yaw = 0.f;
        bool same(const Pose& o) const;
    };
    Pose pose() const;
    NavWorld* world() const;

    NavSystem* system_ = nullptr;
    NavObstacleId id_;
    Pose seen_, carved_;
    float still_ = 0.f;
};

}  // namespace engine
