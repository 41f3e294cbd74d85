/*
 * Each late update picks a motion, samples the pose function, blends from a snapshot if a change
 * is under way, and writes the parts' positions and rotations, leaving their scale alone. A change
 * of motion restarts the blend but not the time.
 */
#include "platform/part_motion.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

float hash1(float x) {
    float h = std::sin(x * 91.7f) * 43758.5453f;
    return h - std::floor(h);
}

std::vector<std::pair<Vec3, Quat>> split(const std::vector<Mat4>& pose) {
    std::vector<std::pair<Vec3, Quat>> out;
    out.reserve(pose.size());
    for (const Mat4& m : pose) out.emplace_back(Vec3(m[3]), glm::normalize(glm::quat_cast(glm::mat3(m))));
    return out;
}

}  // namespace

void PartMotion::on_start() {
    animator_ = object().get<Animator>();
    Vec3 p = transform().position();
    // Gives a repeatable offset from 0 up to 10 seconds; height plays no part.
    time = hash1(p.x * 1.7f + p.z * 3.1f) * 10.f;
}

int PartMotion::wanted() const {
    if (animator_)
        for (std::size_t i = 0; i < motion_bools.size(); ++i)
            if (animator_->get_bool(motion_bools[i])) return int(i) + 1;
    return 0;
}

void PartMotion::on_late_update() {
    if (!pose) return;
    float dt = clock().delta;
    int w = wanted();
    if (w != motion) {
        // Blend from where the parts stand now into the new motion.
        from_.clear();
        // An empty reference still adds an identity matrix, keeping from_ aligned with parts.
        for (auto& part : parts) from_.push_back(part ? part->local_matrix() : Mat4(1.f));
        motion = w;
        blend_ = 0.f;
    }
    time += dt;
    auto now = split(pose(motion, time));
    if (blend_ < 1.f && from_.size() == now.size()) {
        // With 0.2 s and dt 0.05, blend_ goes 0.25, 0.5, 0.75, 1. The floor avoids dividing by
        // zero.
        blend_ = std::min(1.f, blend_ + dt / std::max(blend_seconds, 1e-4f));
        auto from = split(from_);
        for (std::size_t i = 0; i < now.size(); ++i) {
            now[i].first = glm::mix(from[i].first, now[i].first, blend_);
            now[i].second = glm::slerp(from[i].second, now[i].second, blend_);
        }
    }
    for (std::size_t i = 0; i < parts.size() && i < now.size(); ++i)
        if (Transform* t = parts[i].get()) {
            t->local_position = now[i].first;
            t->local_rotation = now[i].second;
        }
}

}  // namespace engine
