// Where things stand on the farm. The field's centre is at the origin; the camera looks at it from
// the corner of negative x and z, so the paddocks line the two far sides of the field with their
// gates facing it, and the farmhouse yard fills the far corner.
#pragma once

#include <array>

#include "game/kinds.h"
#include "platform/math.h"

namespace content::layout {

struct PaddockSpot {
    AnimalKind kind;
    engine::Vec3 centre;  ///< middle of the paddock on the ground
    float gate_yaw;       ///< heading from the paddock's centre out through its gate, degrees
};

/// Half the side of a square paddock, metres.
inline constexpr float kPaddockHalf = 3.6f;
/// Width of a gate opening, metres (two leaves).
inline constexpr float kGateWidth = 2.4f;

inline constexpr std::array<PaddockSpot, 8> kPaddocks = {{
    {AnimalKind::Chicken, {-13.5f, 0.f, 17.f}, 180.f},
    {AnimalKind::Goose, {-4.5f, 0.f, 17.f}, 180.f},
    {AnimalKind::Sheep, {4.5f, 0.f, 17.f}, 180.f},
    {AnimalKind::Goat, {13.5f, 0.f, 17.f}, 180.f},
    {AnimalKind::Pig, {17.f, 0.f, 8.f}, 270.f},
    {AnimalKind::Ostrich, {17.f, 0.f, -1.f}, 270.f},
    {AnimalKind::Cow, {17.f, 0.f, -10.f}, 270.f},
    {AnimalKind::Horse, {17.f, 0.f, -19.f}, 270.f},
}};

/// The field's grazing areas (centre, radius).
struct Area {
    engine::Vec3 centre;
    float radius;
};
inline constexpr std::array<Area, 5> kFieldAreas = {{
    {{-6.f, 0.f, 3.f}, 4.f},
    {{4.f, 0.f, 4.f}, 4.f},
    {{-4.f, 0.f, -7.f}, 4.f},
    {{6.f, 0.f, -6.f}, 4.f},
    {{0.f, 0.f, -1.f}, 3.f},
}};

/// The walkable field: a square of this half size around the origin, metres.
inline constexpr float kFieldHalf = 24.f;

/// Camera points of the opening flight and of the day.
inline constexpr engine::Vec3 kOpeningCamera{-22.4f, 28.9f, -22.4f};
inline constexpr engine::Vec3 kDayCamera{-11.74f, 16.f, -14.99f};

}  // namespace content::layout
