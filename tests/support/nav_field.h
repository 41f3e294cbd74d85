// The small field the navigation tests walk on: ground of 20 x 20 m with its bake hook, and a fence
// across it at z = 0 of two boxes that leave a gap of 1.6 m at x = `fence_x`.
#pragma once

#include "platform/math.h"
#include "platform/nav/nav_system.h"
#include "platform/scene.h"

namespace nav_testing {

/// Adds the ground and the fence to a scene that is being built.
inline void add_fenced_field(engine::Scene& scene, float fence_x = 0.f) {
    auto& ground = scene.create("Ground");
    ground.add<engine::NavSurface>();
    auto& surface = ground.add<engine::NavSource>();
    surface.role = engine::NavSource::Role::Ground;
    surface.center = engine::Vec3(0.f, -0.05f, 0.f);
    surface.size = engine::Vec3(20.f, 0.1f, 20.f);
    for (float x : {-5.4f, 5.4f}) {
        auto& fence = scene.create("Fence");
        fence.transform().local_position = engine::Vec3(fence_x + x, 0.5f, 0.f);
        fence.add<engine::NavSource>().size = engine::Vec3(9.2f, 1.f, 0.2f);
    }
}

}  // namespace nav_testing
