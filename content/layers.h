// Physics layers of the farm. Layer numbers mean nothing by themselves; these choices decide
// what a tap's ray can meet.
#pragma once

#include "platform/physics/collision_world.h"

namespace content::layers {

inline constexpr int kDefault = 0;
/// Left out of rays cast without a mask (paddock trigger volumes, hint volumes).
inline constexpr int kIgnoreRaycast = 2;
/// A gate that taps pass through (shut, or outside a day).
inline constexpr int kGateResting = 3;
/// A gate that catches taps during a day, so a tap on it scares nobody.
inline constexpr int kGateTouchable = 8;
inline constexpr int kAnimals = 9;
/// The ground the player taps to scare.
inline constexpr int kGround = 10;

constexpr engine::LayerMask bit(int layer) { return engine::LayerMask{1} << layer; }

/// What the day's tap and feed rays may hit: the ground and touchable gates.
inline constexpr engine::LayerMask kTapRay = bit(kGround) | bit(kGateTouchable);
/// Where the scare sphere looks for animals.
inline constexpr engine::LayerMask kScareSphere = engine::kAllLayers;

}  // namespace content::layers
