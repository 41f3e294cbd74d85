// A perspective camera on a scene object. It looks along its object's +z with +y up; screen
// points are pixels of the engine's screen with the origin at the bottom-left.
#pragma once

#include <optional>

#include "platform/math.h"
#include "platform/scene.h"

namespace engine {

/// A half-line in world space.
struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};  ///< unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float field_of_view = 40.f;  ///< vertical, degrees
    float near_plane = 0.3f;     ///< metres
    float far_plane = 400.f;     ///< metres
    /// The camera the game draws with and casts taps from.
    bool main = true;

    /// Width over height of the screen.
    float aspect() const;
    /// The ray from the camera through a screen point.
    Ray screen_point_to_ray(Vec2 screen) const;
    /// Where a world point is seen on the screen; none when it is behind the camera.
    std::optional<Vec2> world_to_screen(Vec3 world) const;
    /// View and projection matrices for drawing (left-handed, depth -1..1).
    Mat4 view_matrix() const;
    Mat4 projection_matrix() const;

    /// The scene's main camera, or null.
    static Camera* main_camera(const Scene& scene);
};

/// Where a ray meets the horizontal plane y = `height`; none when it runs parallel or away.
std::optional<Vec3> ray_hits_ground(const Ray& ray, float height = 0.f);

}  // namespace engine
