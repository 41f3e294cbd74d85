// One tree of a `TreeSwinger` group: the tree and its own sway, drawn when the group starts.
#pragma once

#include "platform/handle.h"
#include "platform/scene.h"

namespace farm {

class SwingingTree {
  public:
    SwingingTree(engine::Transform& tree, float speedX, float speedY, float maxAngleX, float maxAngleY,
                 float direction)
        : tree(&tree), speedX(speedX), speedY(speedY), maxAngleX(maxAngleX), maxAngleY(maxAngleY),
          direction(direction) {}

    engine::Ref<engine::Transform> tree;
    /// Radians of sine phase per second about x and y.
    float speedX, speedY;
    /// Amplitudes about x and y, degrees.
    float maxAngleX, maxAngleY;
    /// Fixed heading about y while the group does not sway about y, degrees.
    float direction;
};

}  // namespace farm
