// How much the game moves on screen: the player's reduced-motion choice, for the whole process.
//
// What it holds: one switch. With it on, the camera's flights keep their length but cut from
// their first shot to their last, the camera's following cuts instead of gliding, and the
// interface's bounces, swells, bobbing hints, counting figures and thrown coins stand still or
// only fade.
// Who owns it: the process; the settings page sets it from the store as the farm is built and
// when the player flips it. Every animation reads it at each frame, so a flip takes effect at once.
// How to use it: `reduced_motion()` where something would move; `system_prefers_reduced_motion()`
// is the device's own wish (the browser's media query; never on the desktop), the default when
// the player has chosen nothing.
#pragma once

namespace engine {

/// Whether the game should keep still where it would move.
bool reduced_motion();
void set_reduced_motion(bool on);

/// Whether the device asks its programs to move less.
bool system_prefers_reduced_motion();

}  // namespace engine
