// The shape makers: plain data, shared by every collision backend.
#include "platform/physics/collision_world.h"

namespace engine {

Shape Shape::box(Vec3 half_extents, Vec3 center) {
    Shape s;
    s.type = ShapeType::box;
    s.half_extents = half_extents;
    s.center = center;
    return s;
}

Shape Shape::sphere(float radius, Vec3 center) {
    Shape s;
    s.type = ShapeType::sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

Shape Shape::capsule(float radius, float height, Vec3 center) {
    Shape s;
    s.type = ShapeType::capsule;
    s.radius = radius;
    s.height = height;
    s.center = center;
    return s;
}

}  // namespace engine
