#include "platform/render/frame.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

QualitySettings quality_preset(int index) {
    QualitySettings q;
    q.preset = std::clamp(index, 0, 2);
    switch (q.preset) {
        case 0:
            q.shadows = false;
            q.shadow_map_size = 0;
            q.shadow_taps = 0;
            q.msaa_samples = 0;
            q.render_scale = 0.75f;
            q.particle_density = 0.4f;
            break;
        case 1:
            q.shadows = true;
            q.shadow_map_size = 1024;
            q.shadow_taps = 8;
            q.msaa_samples = 2;
            q.render_scale = 1.f;
            q.particle_density = 0.7f;
            break;
        default:
            q.shadows = true;
            q.shadow_map_size = 2048;
            q.shadow_taps = 16;
            q.msaa_samples = 4;
            q.render_scale = 1.f;
            q.particle_density = 1.f;
            break;
    }
    return q;
}

Mat4 CameraView::view() const {
    Mat4 world = glm::translate(Mat4(1.f), position) * glm::mat4_cast(rotation);
    return glm::inverse(world);
}

Mat4 CameraView::projection(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fov_y), std::max(aspect, 1e-4f), near_plane, far_plane);
}

}  // namespace engine
