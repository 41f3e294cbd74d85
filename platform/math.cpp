/*
 * Builds and measures rotations in the left-handed, degree-based convention of the header. Angles
 * become radians just around the glm and cmath calls, and near-zero vectors get a fixed answer
 * where dividing by their length would give NaN.
 */
#include "platform/math.h"

#include <cmath>

namespace engine {

Quat angle_axis(float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat look_rotation(Vec3 direction, Vec3 up) {
    float len = glm::length(direction);
    if (len < 1e-6f) return identity_rotation();
    Vec3 f = direction / len;
    Vec3 r = glm::cross(up, f);  // in a left-handed frame this is "right"
    if (glm::length(r) < 1e-6f) {
        // Looking straight up or down: pick any right axis perpendicular to f.
        r = glm::cross(Vec3(0.f, 0.f, 1.f), f);
        // Reached when `up` itself lies along z and so does f, which makes both cross products
        // vanish.
        if (glm::length(r) < 1e-6f) r = Vec3(1.f, 0.f, 0.f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);  // columns: where +x, +y, +z go
    return glm::normalize(glm::quat_cast(basis));
}

float yaw_of(Quat rotation) {
    Vec3 f = rotation * kForward;
    // x comes first so that +z reads 0 and +x reads 90; -x gives -90, which becomes 270.
    float deg = glm::degrees(std::atan2(f.x, f.z));
    if (deg < 0.f) deg += 360.f;
    return deg;
}

Quat blend(Quat from, Quat to, float t) {
    t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
    return glm::normalize(glm::slerp(from, to, t));
}

float angle_between(Vec3 from, Vec3 to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
    float c = glm::clamp(glm::dot(from, to) / denom, -1.f, 1.f);
    return glm::degrees(std::acos(c));
}

float signed_angle(Vec3 from, Vec3 to, Vec3 axis) {
    float a = angle_between(from, to);
    // From +z to +x about +y the cross product is +y, so the result is +90.
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0.f ? -a : a;
}

// Halves go to even under the default floating-point rounding mode, which nearbyint follows.
int round_half_even(float value) { return static_cast<int>(std::nearbyint(value)); }

Quat euler_degrees(float pitch, float yaw, float roll) {
    return angle_axis(yaw, kUp) * angle_axis(pitch, kRight) * angle_axis(roll, kForward);
}

}  // namespace engine
