// A random-point area: a disc on the ground from which random destinations are drawn.
#pragma once

#include "platform/scene.h"

namespace farm {

class RandomPoint : public engine::Component {
  public:
    float SphereRadius = 1.f;

    /// A point of the disc on the ground (height 0); points near the centre are likelier.
    engine::Vec3 GetRandomPoint();
};

}  // namespace farm
