/*
 * Converts between screen pixels and world space using the object's pose, the vertical field of
 * view and the engine's current screen size. Picking a ray and projecting a point are inverses
 * built on the same tangent and aspect. A change to one must be mirrored in the other, and in the
 * projection matrix.
 */
#include "platform/camera.h"

#include <cmath>

#include "platform/engine.h"

namespace engine {

float Camera::aspect() const {
    const Engine& e = engine();
    return e.screen_height > 0 ? static_cast<float>(e.screen_width) / static_cast<float>(e.screen_height) : 1.f;
}

Ray Camera::screen_point_to_ray(Vec2 screen) const {
    const Engine& e = engine();
    float nx = 2.f * screen.x / static_cast<float>(e.screen_width) - 1.f;
    float ny = 2.f * screen.y / static_cast<float>(e.screen_height) - 1.f;
    float t = std::tan(glm::radians(field_of_view) * 0.5f);
    // At depth 1 the view's half height is t: 40 degrees gives about 0.364, so on 1280x720 the
    // right edge is at x = 0.647.
    Vec3 local{nx * t * aspect(), ny * t, 1.f};
    return Ray{transform().position(), glm::normalize(transform().rotation() * local)};
}

std::optional<Vec2> Camera::world_to_screen(Vec3 world) const {
    Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    // Tested before the divisions by depth; points outside the screen's edges still get
    // coordinates.
    if (local.z <= near_plane) return std::nullopt;
    float t = std::tan(glm::radians(field_of_view) * 0.5f);
    float nx = local.x / (local.z * t * aspect());
    float ny = local.y / (local.z * t);
    const Engine& e = engine();
    return Vec2{(nx + 1.f) * 0.5f * static_cast<float>(e.screen_width),
                (ny + 1.f) * 0.5f * static_cast<float>(e.screen_height)};
}

Mat4 Camera::view_matrix() const {
    // World to camera: undo the camera's pose. Camera space is left-handed with +z ahead.
    Mat4 rot = glm::mat4_cast(glm::inverse(transform().rotation()));
    // glm::translate multiplies on the right, so points are moved first, then rotated.
    return glm::translate(rot, -transform().position());
}

Mat4 Camera::projection_matrix() const {
    return glm::perspectiveLH_NO(glm::radians(field_of_view), aspect(), near_plane, far_plane);
}

Camera* Camera::main_camera(const Scene& scene) {
    for (Camera* c : scene.find_all<Camera>(false))
        if (c->main && c->is_active_and_enabled()) return c;
    return nullptr;
}

std::optional<Vec3> ray_hits_ground(const Ray& ray, float height) {
    if (std::abs(ray.direction.y) < 1e-6f) return std::nullopt;
    float d = (height - ray.origin.y) / ray.direction.y;
    // From y = 10 with direction y = -0.5, height 0 gives d = 20.
    if (d < 0.f) return std::nullopt;
    return ray.at(d);
}

}  // namespace engine
