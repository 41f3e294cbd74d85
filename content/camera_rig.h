// The camera: its rig, its two flights and the tap marker it casts taps for.
#pragma once

#include "platform/scene.h"
#include "content/farm_rooms.h"

namespace farm {
class CameraAnimation;
class Container;
class Game_controller;
class InputDetect;
}  // namespace farm

namespace content {

/// Builds the camera rig with the opening and day-start flights. Returns the flights' owner.
CameraAnimation& build_camera(engine::Scene& s, Container& c, Game_controller& gc);

/// Builds the tap marker with its fading "shadow" sprite; field input sits on it.
InputDetect& build_tap_marker(engine::Scene& s, Container& c, Game_controller& gc);

/// The flat ground the player's taps land on.
void build_tap_ground(engine::Scene& s);

}  // namespace content
