/*
 * Turns the group's settings into one fixed record per child at the start, then works out each
 * rotation afresh from the clock, so no error builds up between frames.
 */
#include "scenery/tree_swinger.h"

#include <cmath>

namespace farm {

float TreeSwinger::Offset(float randomness) {
    return random_.range(-randomness, randomness);
}

void TreeSwinger::on_start() {
    random_.seed(seed);
    trees.reserve(trees.size() + transform().children().size());
    for (engine::Transform* child : transform().children()) {
        // The order of these five draws is part of what a seed means: swapping two gives the trees
        // other values.
        float speedX = Offset(swingSpeedRandomnessX);
        float speedY = Offset(swingSpeedRandomnessY);
        float angleX = Offset(swingMaxAngleRandomnessX);
        float angleY = Offset(swingMaxAngleRandomnessY);
        float heading = Offset(directionRandomness);
        trees.emplace_back(*child, swingSpeedX + speedX, swingSpeedY + speedY, swingMaxAngleX + angleX,
                           swingMaxAngleY + angleY, direction + heading);
    }
}

void TreeSwinger::on_update() {
    const float t = static_cast<float>(clock().time);
    for (const SwingingTree& s : trees) {
        engine::Transform* tree = s.tree.get();
        // A tree may be gone since the start; its record stays and is passed over.
        if (!tree) continue;
        float x = s.maxAngleX * std::sin(t * s.speedX);
        float y = enableYAxisSwinging ? s.maxAngleY * std::sin(t * s.speedY) : s.direction;
        tree->set_rotation(engine::euler_degrees(x, y, 0.f));
    }
}

}  // namespace farm
