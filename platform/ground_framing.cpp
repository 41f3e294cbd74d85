/*
 * Recomputes the camera's pose on each late update, so screen or canvas changes take effect
 * without being tracked. The bars become fractions of the screen height, which narrow the usable
 * vertical angle. The distance then follows from the two half extents.
 */
#include "platform/ground_framing.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"

namespace engine {

void GroundFraming::on_late_update() {
    auto* cam = object().get<Camera>();
    if (!cam) return;
    float w = float(std::max(1, engine().screen_width)), h = float(std::max(1, engine().screen_height));
    float top = 0.f, bottom = 0.f;
    if (canvas) {
        float units = canvas->size_in_units().y;
        if (units > 0.f) {
            // The caps leave at least 0.3 of the height free, keeping the sine below above zero.
            top = std::min(0.4f, top_band / units);
            bottom = std::min(0.3f, bottom_band / units);
        }
    }
    float tan_v = std::tan(glm::radians(cam->field_of_view * 0.5f));
    float free = 1.f - top - bottom;
    // The larger distance satisfies both extents.
    float distance = std::max(half_along / std::sin(std::atan(tan_v * free)),
                              half_across / std::sin(std::atan(tan_v * w / h)));
    // The middle of the ground is seen at the middle of the free band, not of the screen.
    float below = std::atan((top - bottom) * tan_v);
    auto heading = [](float degrees) {
        float r = glm::radians(degrees);
        return Vec3(0.f, -std::sin(r), std::cos(r));
    };
    // Only the position uses the extra angle; the rotation keeps the plain pitch, which shifts the
    // centre on screen.
    transform().set_position_and_rotation(centre - heading(pitch + glm::degrees(below)) * distance,
                                          look_rotation(heading(pitch)));
}

}  // namespace engine
