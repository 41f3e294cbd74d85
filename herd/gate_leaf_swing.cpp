/*
 * Moves openness towards 0 or 1 at a steady rate and eases only the heading.
 */
#include "herd/gate_leaf_swing.h"

#include <algorithm>

namespace farm {

void GateLeafSwing::on_start() {
    if (!animator)
        if (auto* a = object().get<engine::Animator>()) animator = a;
    Apply();
}

void GateLeafSwing::on_update() {
    float target = animator && animator->get_bool("isOpen") ? 1.f : 0.f;
    if (openness == target) return;
    float step = seconds > 0.f ? clock().frame_time() / seconds : 1.f;
    // The clamp lands exactly on the target, which the equality test above relies on to stop.
    openness = target > openness ? std::min(target, openness + step) : std::max(target, openness - step);
    Apply();
}

void GateLeafSwing::Apply() {
    // Openness 0.25 gives 0.15625.
    float u = openness * openness * (3.f - 2.f * openness);
    transform().local_rotation = engine::yaw_rotation(closed_yaw + (open_yaw - closed_yaw) * u);
}

}  // namespace farm
