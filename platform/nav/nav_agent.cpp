/*
 * Keeps a scene object and its agent in the `NavWorld` in step. The agent is created on the first
 * enable, switched off on disable and removed on destruction. Around a step, `before_step` hands
 * outside changes to the world and `after_step` copies the result back. `written_` holds the
 * position last written here, which is how a move made by someone else is noticed.
 */
#include "platform/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/nav/nav_system.h"

namespace engine {

// Null until the first `on_enable` has added the agent; the forwarding calls then give their
// fallback results.
NavWorld* NavAgent::world() const {
    return system_ && id_ ? &system_->world : nullptr;
}

NavAgentParams NavAgent::params() const {
    NavAgentParams p;
    p.speed = speed;
    p.acceleration = acceleration;
    p.angular_speed = angular_speed;
    p.radius = radius;
    p.height = height;
    p.avoidance = avoidance;
    p.priority = priority;
    return p;
}

void NavAgent::on_enable() {
    // Disabling keeps the registration, so a later enable must not add the agent again.
    if (!system_) {
        system_ = &NavSystem::of(scene());
        system_->add(*this);
    }
    NavWorld& w = system_->world;
    Vec3 at = transform().position();
    if (!id_) {
        id_ = w.add_agent(at, params());
    } else {
        w.set_agent_params(id_, params());
        // The object may have been moved while disabled, so the agent is brought to it.
        w.warp(id_, at);
        w.set_agent_enabled(id_, true);
    }
    // The object stands where the agent does: on the mesh.
    written_ = w.position(id_);
    transform().set_position(written_);
}

void NavAgent::on_disable() {
    if (NavWorld* w = world()) w->set_agent_enabled(id_, false);
}

NavAgent::~NavAgent() {
    if (NavWorld* w = world()) w->remove_agent(id_);
}

bool NavAgent::set_destination(Vec3 target) {
    NavWorld* w = world();
    return w && w->set_destination(id_, target);
}

bool NavAgent::calculate_path(Vec3 target, NavPath& path) const {
    NavWorld* w = world();
    if (!w) {
        // Emptied so that the caller can't go on using an older path.
        path.clear();
        return false;
    }
    return w->calculate_path(id_, target, path);
}

bool NavAgent::set_path(const NavPath& path) {
    NavWorld* w = world();
    return w && w->set_path(id_, path);
}

void NavAgent::reset_path() {
    if (NavWorld* w = world()) w->reset_path(id_);
}

Vec3 NavAgent::path_end() const {
    NavWorld* w = world();
    // While the agent is missing or disabled, the path ends where the object stands.
    return w && w->agent_enabled(id_) ? w->path_end(id_) : transform().position();
}

bool NavAgent::has_path() const {
    NavWorld* w = world();
    return w && w->has_path(id_);
}

NavPathStatus NavAgent::path_status() const {
    NavWorld* w = world();
    return w ? w->path_status(id_) : NavPathStatus::Invalid;
}

float NavAgent::remaining_distance() const {
    NavWorld* w = world();
    return w ? w->remaining_distance(id_) : 0.f;
}

Vec3 NavAgent::velocity() const {
    NavWorld* w = world();
    return w ? w->velocity(id_) : Vec3(0.f);
}

bool NavAgent::warp(Vec3 position) {
    NavWorld* w = world();
    if (!w) {
        transform().set_position(position);
        return false;
    }
    bool found = w->warp(id_, position);
    // Read back whether or not the warp succeeded, so that `before_step` doesn't take the
    // difference for an outside move.
    written_ = w->position(id_);
    transform().set_position(written_);
    return found;
}

void NavAgent::before_step() {
    NavWorld* w = world();
    if (!w) return;
    // Someone moved the object directly: the agent goes where the object now stands.
    Vec3 at = transform().position();
    // The small tolerance keeps rounding in the transform from counting as a move.
    if (glm::distance(at, written_) > 1e-4f) w->warp(id_, at);
    NavAgentParams p = params();
    if (!(p == w->agent_params(id_))) w->set_agent_params(id_, p);
}

void NavAgent::after_step(float dt) {
    NavWorld* w = world();
    if (!w) return;
    const NavAgentMotion m = w->motion(id_);
    written_ = m.position;
    transform().set_position(written_);
    // Only while it really moves along a path: a standing agent leaves the turning to its owner.
    if (!update_rotation || !m.has_path) return;
    const Vec3 v = m.velocity;
    // At almost no ground speed the direction means little, so the object keeps its heading.
    if (glm::length(Vec2(v.x, v.z)) < 0.1f) return;
    // x comes before z because yaw 0 faces +z: a velocity along +x gives 90.
    float heading = std::atan2(v.x, v.z) * 180.f / 3.14159265358979f;
    float yaw = yaw_of(transform().rotation());
    // Takes the shorter way round: from yaw 350 to heading 10 the difference of -340 becomes 20.
    float turn = std::remainder(heading - yaw, 360.f);
    float step = angular_speed * dt;
    // At 120 degrees a second and a `dt` of 0.05 the turn is held to 6 degrees. The rotation is
    // rebuilt from yaw alone, so any pitch or roll is lost.
    transform().set_rotation(yaw_rotation(yaw + std::clamp(turn, -step, step)));
}

}  // namespace engine
