// Physics layers of the farm. Layer numbers mean nothing by themselves; these choices decide
// what a tap's ray can meet.
#pragma once

#include "platform/physics/collision_world.h"

namespace content::layers {

// Objects stand on layer 0 unless placed on another; the paddocks' trigger volumes stand on the
// engine's `kIgnoreRaycastLayer`, which rays cast without a mask leave out.
/// A gate that taps pass through (shut, or outside a day).
inline constexpr int kGateResting = 3;
/// A gate that catches taps during a day, so a tap on it scares nobody.
inline constexpr int kGateTouchable = 8;
inline constexpr int kAnimals = 9;
/// The ground the player taps to scare.
inline constexpr int kGround = 10;

/// What the day's tap and feed rays may hit: the ground and touchable gates.
inline constexpr engine::LayerMask kTapRay = engine::layer_bit(kGround) | engine::layer_bit(kGateTouchable);
/// Where the scare sphere looks for animals.
inline constexpr engine::LayerMask kScareSphere = engine::kAllLayers;

}  // namespace content::layers
