/*
 * Flattens a random unit-sphere point onto the ground, which favours the centre, where the sphere
 * is thickest.
 */
#include "herd/random_point.h"

#include "platform/engine.h"

namespace farm {

engine::Vec3 RandomPoint::GetRandomPoint() {
    engine::Vec3 u = engine().random.inside_unit_sphere();
    engine::Vec3 c = transform().position();
    return {c.x + u.x * SphereRadius, 0.f, c.z + u.z * SphereRadius};
}

}  // namespace farm
