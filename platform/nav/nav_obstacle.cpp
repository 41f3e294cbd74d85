/*
 * Keeps one box obstacle in the NavWorld in step with a scene object. The first enable registers
 * the component and adds the box; later enables and disables switch that same box on and off, and
 * the destructor removes it. In between, sync() compares the object's pose with the last one seen
 * to detect rest, and with the last one carved to decide whether a new cut is needed.
 */
#include "platform/nav/nav_obstacle.h"

#include <cmath>

#include "platform/nav/nav_system.h"

namespace engine {

// The remainder wraps the turn, so yaws of 359.95 and 0 differ by 0.05 and count as the same.
bool NavObstacle::Pose::same(const Pose& o) const {
    return glm::distance(center, o.center) < 1e-3f && glm::distance(half, o.half) < 1e-3f &&
           std::abs(std::remainder(yaw - o.yaw, 360.f)) < 0.1f;
}

NavObstacle::Pose NavObstacle::pose() const {
    const Transform& t = transform();
    return {t.transform_point(center), glm::abs(size * 0.5f * t.lossy_scale()), yaw_of(t.rotation())};
}

// Null until the first enable has set both the system and the id, which lets the other methods run
// on a component that was never enabled.
NavWorld* NavObstacle::world() const {
    return system_ && id_ ? &system_->world : nullptr;
}

bool NavObstacle::carving() const {
    NavWorld* w = world();
    return w && w->obstacle_enabled(id_);
}

void NavObstacle::on_enable() {
    if (!system_) {
        system_ = &NavSystem::of(scene());
        system_->add(*this);
    }
    NavWorld& w = system_->world;
    Pose p = pose();
    seen_ = carved_ = p;
    still_ = 0.f;
    if (!id_) {
        id_ = w.add_obstacle(p.center, p.half, p.yaw, true);
    } else {
        // The object may have moved while disabled, so the pose is set before the box is switched
        // on.
        w.set_obstacle_pose(id_, p.center, p.half, p.yaw);
        w.set_obstacle_enabled(id_, true);
    }
}

void NavObstacle::on_disable() {
    if (NavWorld* w = world()) w->set_obstacle_enabled(id_, false);
}

NavObstacle::~NavObstacle() {
    if (NavWorld* w = world()) w->remove_obstacle(id_);
}

void NavObstacle::sync(float dt) {
    NavWorld* w = world();
    if (!w) return;
    Pose p = pose();
    // `seen_` changes only here, so slow drift adds up against it until it counts as movement.
    if (!p.same(seen_)) {  // still moving
        seen_ = p;
        still_ = 0.f;
        return;
    }
    still_ += dt;
    // With a wait of 0.5 s and steps of 0.25 s, the second still step moves the cut. An object
    // back at its carved pose needs none.
    if (still_ >= time_to_stationary && !p.same(carved_)) {
        carved_ = p;
        w->set_obstacle_pose(id_, p.center, p.half, p.yaw);
    }
}

}  // namespace engine
