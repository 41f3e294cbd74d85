// Conventions of space used everywhere in the game:
//  - y is up, +z is forward, +x is right (a left-handed frame);
//  - a positive yaw turns +z towards +x (clockwise seen from above);
//  - angles at the API are degrees;
//  - a look rotation maps +z onto the given direction, keeping +y as up where it can.
// Screen coordinates are pixels with the origin at the bottom-left and y up.
#pragma once

#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};

inline Quat identity_rotation() { return Quat(1.f, 0.f, 0.f, 0.f); }

/// Rotation of `degrees` about `axis` (a positive angle about +y turns +z towards +x).
Quat angle_axis(float degrees, Vec3 axis);

/// Rotation about the vertical axis by a yaw in degrees.
inline Quat yaw_rotation(float degrees) { return angle_axis(degrees, kUp); }

/// Rotation that maps +z onto `direction` with `up` as the up hint. A zero direction gives
/// the identity.
Quat look_rotation(Vec3 direction, Vec3 up = kUp);

/// Yaw of a rotation in degrees, in [0, 360): the heading of its forward axis.
float yaw_of(Quat rotation);

/// Spherical blend between two rotations; t is clamped to [0, 1].
Quat blend(Quat from, Quat to, float t);

/// Unsigned angle between two vectors in degrees, in [0, 180].
float angle_between(Vec3 from, Vec3 to);

/// Angle from `from` to `to` in degrees, signed by the turn around `axis`.
float signed_angle(Vec3 from, Vec3 to, Vec3 axis);

/// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int round_half_even(float value);

/// `a + b`, held at the ends of the int range instead of wrapping round (stored values may be
/// anything, and gold or a stock must never turn negative by overflowing).
constexpr int saturating_add(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    if (sum > 2147483647LL) return 2147483647;
    if (sum < -2147483647LL - 1) return -2147483647 - 1;
    return static_cast<int>(sum);
}

/// Euler angles in degrees (pitch about x, yaw about y, roll about z), applied roll, pitch, yaw.
Quat euler_degrees(float pitch, float yaw, float roll = 0.f);

}  // namespace engine
