/*
 * Looks up quality presets and builds the camera's view and projection matrices, which combine as
 * projection * view.
 */
#include "platform/render/frame.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

QualitySettings quality_preset(int index) {
    // Preset, shadows, shadow map texels, taps, MSAA samples, render scale, particle density.
    static constexpr QualitySettings kPresets[] = {{0, false, 0, 0, 0, 0.75f, 0.4f},
                                                   {1, true, 1024, 8, 2, 1.f, 0.7f},
                                                   {2, true, 2048, 16, 4, 1.f, 1.f}};
    return kPresets[std::clamp(index, 0, 2)];
}

Mat4 CameraView::view() const {
    Mat4 world = glm::translate(Mat4(1.f), position) * glm::mat4_cast(rotation);
    // The camera's placement maps camera space to world space; its inverse goes the other way.
    return glm::inverse(world);
}

Mat4 CameraView::projection(float aspect) const {
    // Left-handed with GL's -1 to 1 depth; the floor avoids dividing by a zero aspect.
    return glm::perspectiveLH_NO(glm::radians(fov_y), std::max(aspect, 1e-4f), near_plane, far_plane);
}

}  // namespace engine
