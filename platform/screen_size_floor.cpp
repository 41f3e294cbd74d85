/*
 * Scales an object on each late update so that its reference height keeps a minimum pixel height
 * for the main camera. The pixel floor is first adapted to the screen, then turned into a growth
 * factor by perspective, and finally limited.
 */
#include "platform/screen_size_floor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace engine {

namespace {

/// How many times its own size `height` metres at `at` must grow to look `pixels` tall.
float growth(const Camera& camera, Vec3 at, float height, float pixels, float screen_height) {
    if (pixels <= 0.f || height <= 0.f || screen_height <= 0.f) return 1.f;
    // Depth along the line of sight: what a metre there measures on screen.
    float depth = glm::dot(at - camera.transform().position(), camera.transform().forward());
    if (depth <= camera.near_plane) return 1.f;
    // At depth 10, a 90 degree view and 1000 pixels, a pixel spans 0.02 metres; 30 pixels need
    // 0.6, so a height of 0.2 grows 3 times.
    float metres_per_pixel = 2.f * depth * std::tan(glm::radians(camera.field_of_view) * 0.5f) / screen_height;
    return pixels * metres_per_pixel / height;
}

}  // namespace

float ScreenSizeFloor::floor_pixels(int width, int height) const {
    if (for_short_side <= 0.f) return min_pixels;
    // A floor of 20 meant for a short side of 720 becomes 10 at 360.
    return min_pixels * std::min(1.f, float(std::min(width, height)) / for_short_side);
}

float ScreenSizeFloor::needed_scale(const Camera& camera, Vec3 at, float parent_scale, float screen_height) const {
    if (parent_scale <= 0.f) return 1.f;
    const float pixels = floor_pixels(engine().screen_width, engine().screen_height);
    float wanted = growth(camera, at, reference_height * parent_scale, pixels, screen_height);
    // The inner `max` keeps the upper bound from falling below 1, which `std::clamp` does not
    // allow.
    return std::clamp(wanted, 1.f, std::max(max_scale, 1.f));
}

void ScreenSizeFloor::on_late_update() {
    if (!camera_ || !camera_->is_active_and_enabled()) camera_ = Camera::main_camera(scene());
    const Camera* camera = camera_.get();
    if (!camera) return;
    const Transform* parent = transform().parent();
    const float parent_scale = parent ? parent->lossy_scale().y : 1.f;
    const float screen = float(engine().screen_height);
    const Vec3 at = transform().position();
    // Overwrites `local_scale` every time, so other scaling must go through `effect_scale`, which
    // applies after the limit.
    transform().local_scale = Vec3(needed_scale(*camera, at, parent_scale, screen) * effect_scale);
}

}  // namespace engine
