#include "game/daylight.h"

#include <algorithm>
#include <cmath>

namespace farm {

namespace {

float smoothstep(float a, float b, float x) {
    float u = std::clamp((x - a) / (b - a), 0.f, 1.f);
    return u * u * (3.f - 2.f * u);
}

/// The direction towards a point of the sky.
engine::Vec3 sky_point(float yaw, float elevation) {
    float e = glm::radians(elevation);
    engine::Vec3 flat = engine::yaw_rotation(yaw) * engine::kForward;
    return glm::normalize(flat * std::cos(e) + engine::kUp * std::sin(e));
}

}  // namespace

float Daylight::sun_elevation() const {
    // Below the horizon at both ends of its way, so it rises from and sinks into it.
    float u = std::clamp(sun_path, 0.f, 1.f);
    return -8.f + (noon_elevation + 8.f) * std::sin(3.14159265f * u);
}

engine::Vec3 Daylight::light_direction() const {
    float u = std::clamp(sun_path, 0.f, 1.f);
    // A sun at the horizon would leave the flat field unlit: it lights as if a little higher.
    engine::Vec3 to_sun = sky_point(sunrise_yaw + (sunset_yaw - sunrise_yaw) * u, std::max(sun_elevation(), 14.f));
    engine::Vec3 to_moon = sky_point(moon_yaw, moon_elevation);
    float d = std::clamp(daylight, 0.f, 1.f);
    return -glm::normalize(glm::mix(to_moon, to_sun, d));
}

float Daylight::low_sun() const { return 1.f - smoothstep(5.f, 40.f, sun_elevation()); }

float Daylight::warmth() const { return std::clamp(daylight, 0.f, 1.f) * low_sun(); }

void Daylight::apply() {
    engine::Light* light = sun.get();
    if (!light) return;
    float d = std::clamp(daylight, 0.f, 1.f);
    light->transform().set_rotation(engine::look_rotation(light_direction()));
    const engine::Vec3 moon(0.45f, 0.5f, 0.8f), noon(1.f, 0.95f, 0.86f), low(1.f, 0.62f, 0.38f);
    engine::Vec3 sun_colour = glm::mix(noon, low, low_sun());
    light->colour = glm::mix(moon, sun_colour, d);
    // A sun just over the horizon is weaker than at noon.
    float strength = 0.55f + 0.5f * smoothstep(-2.f, 25.f, sun_elevation());
    light->intensity = 0.35f + (strength - 0.35f) * d;
}

}  // namespace farm
