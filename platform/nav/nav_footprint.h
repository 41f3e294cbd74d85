// The ground outline of a blocking box, shared by the geometry's makers and the bake.
#pragma once

#include <vector>

#include "platform/nav/nav_world.h"

namespace engine {

/// Corners of a box's footprint turned by `yaw` (+z towards +x), widened by `grow`: four
/// points, x y z each, in the order the bake's convex areas take them.
std::vector<float> box_footprint(const NavGeometry::Box& b, float grow);

}  // namespace engine
