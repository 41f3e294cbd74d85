#include "platform/virtual_camera.h"

#include <cmath>

namespace engine {

void VirtualCamera::on_start() {
    if (!target) target = object().get_in_children<Camera>(true);
    // The camera starts where the lens is, not easing in from its own default.
    if (target) target->field_of_view = lens.field_of_view;
}

void VirtualCamera::on_late_update() {
    Camera* cam = target.get();
    if (!cam) return;
    // Real time: a zoom should settle at the same pace whatever the game clock does.
    float dt = clock().unscaled_delta;
    if (damping <= 0.f || dt <= 0.f) {
        cam->field_of_view = lens.field_of_view;
        return;
    }
    float keep = std::exp(-dt / damping);
    cam->field_of_view = lens.field_of_view + (cam->field_of_view - lens.field_of_view) * keep;
    if (std::abs(cam->field_of_view - lens.field_of_view) < 1e-3f) cam->field_of_view = lens.field_of_view;
}

VirtualCamera* VirtualCamera::find_on(const SceneObject& object) {
    return object.get_in_children<VirtualCamera>(true);
}

}  // namespace engine
