/*
 * Turns the scene's NavSource components into world-space geometry, gets a mesh from it by loading
 * a cached one or by baking, and steps the mesh each frame. NavSurface starts the bake;
 * NavSystem::bake passes the collected geometry to the NavWorld, which the agents and obstacles
 * registered through add() then share. In frame_step these act before the world's update, and the
 * agents once more after it.
 */
#include "platform/nav/nav_system.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_bake_cache.h"
#include "platform/nav/nav_obstacle.h"

namespace engine {

NavSystem& NavSystem::of(Scene& scene) {
    if (NavSystem* s = scene.system<NavSystem>()) return *s;
    return scene.add_system<NavSystem>();
}

NavGeometry NavSystem::collect(const Scene& scene) {
    NavGeometry g;
    for (const NavSource* s : scene.find_all<NavSource>(false))
        if (s->enabled()) s->collect(g);
    return g;
}

// Without a cache this is a plain bake. With one, a stored mesh that fails to load is handled like
// a missing one, after a warning.
bool NavSystem::bake(Scene& scene, const NavSettings& settings) {
    NavGeometry geometry = collect(scene);
    NavBakeCache* cache = scene.engine().nav_bake_cache;
    if (!cache) return world.bake(geometry, settings);

    auto t0 = std::chrono::steady_clock::now();
    const std::uint64_t key = nav_bake_key(geometry, settings);
    if (const std::vector<std::uint8_t>* stored = cache->find(key)) {
        std::string why;
        if (world.load(*stored, &why)) {
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            char line[96];
            std::snprintf(line, sizeof line, "navigation mesh: reused (%.1f ms)", ms);
            Log::instance().write(line);
            return true;
        }
        // Never trusted as it is: the mesh is baked again and the good bytes replace the bad.
        Log::instance().warn("navigation mesh: the kept mesh was refused (" + (why.empty() ? "nothing walkable" : why) +
                             "); baking it again");
    }
    // Only a successful bake with bytes to keep is stored, so a failed one is tried again next
    // time.
    std::vector<std::uint8_t> baked;
    bool ok = world.bake(geometry, settings, &baked);
    if (ok && !baked.empty()) cache->store(key, baked);
    return ok;
}

void NavSystem::add(NavAgent& agent) {
    agents_.emplace_back(agent);
}
void NavSystem::add(NavObstacle& obstacle) {
    obstacles_.emplace_back(obstacle);
}

void NavSystem::frame_step(Scene&, float dt) {
    // References to destroyed components test false and must go first, because the loops below use
    // each one unchecked. Those loops must not lead to add() on the list they walk, which could
    // move its storage.
    std::erase_if(obstacles_, [](const Ref<NavObstacle>& o) { return !o; });
    std::erase_if(agents_, [](const Ref<NavAgent>& a) { return !a; });
    for (const auto& o : obstacles_)
        if (o->is_active_and_enabled()) o->sync(dt);
    for (const auto& a : agents_)
        if (a->is_active_and_enabled()) a->before_step();
    // Obstacle cuts and agent changes made above go into this update; after_step() then sees its
    // results.
    world.update(dt);
    for (const auto& a : agents_)
        if (a->is_active_and_enabled()) a->after_step(dt);
}

void NavSource::collect(NavGeometry& g) const {
    const Transform& t = object().transform();
    // The indices choose the shape: vertices without indices are ignored and the box is used.
    if (!indices.empty()) {
        std::vector<Vec3> world;
        world.reserve(vertices.size());
        for (const Vec3& v : vertices) world.push_back(t.transform_point(v));
        if (role == Role::Ground)
            g.add_ground_triangles(world, indices);
        else
            g.add_solid_triangles(world, indices);
        return;
    }
    Vec3 h = size * 0.5f;
    // Each top corner goes through the full transform, so ground on a tilted object slopes with
    // it.
    if (role == Role::Ground) {
        std::vector<Vec3> top;
        for (Vec2 c : {Vec2(-1.f, -1.f), Vec2(1.f, -1.f), Vec2(1.f, 1.f), Vec2(-1.f, 1.f)})
            top.push_back(t.transform_point(center + Vec3(c.x * h.x, h.y, c.y * h.z)));
        g.add_ground_triangles(top, {0, 1, 2, 0, 2, 3});
        return;
    }
    // A blocking box keeps just the yaw of the object's rotation. The absolute value keeps
    // mirrored objects valid: size 1 at scale -2 gives a half extent of 1.
    g.add_blocking_box(t.transform_point(center), glm::abs(h * t.lossy_scale()), yaw_of(t.rotation()));
}

// `baked_` records that a bake has run, whatever its result, so on_create() does not repeat it.
void NavSurface::bake() {
    NavSystem::of(scene()).bake(scene(), settings);
    baked_ = true;
}

void NavSurface::on_create() {
    if (!baked_) bake();
}

}  // namespace engine
