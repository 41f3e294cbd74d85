// Swings a gate leaf open and shut as its animation controller's "isOpen" says: the leaf turns
// about its hinge (the object's origin) between two headings in a fixed time, easing in and out,
// and turns back from wherever it is when told the other way mid-swing.
#pragma once

#include "platform/animator.h"
#include "platform/scene.h"

namespace farm {

class GateLeafSwing : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    /// Local headings of the shut and the open leaf, degrees.
    float closed_yaw = 0.f;
    float open_yaw = 90.f;
    /// Seconds from shut to open.
    float seconds = 0.6f;
    /// 0 shut, 1 open.
    float openness = 0.f;

    void on_start() override;
    void on_update() override;

  private:
    void Apply();
};

}  // namespace farm
