// The device's vibration, where it has one: in a browser whose page may vibrate (a phone's), a
// pattern of buzzes and pauses in milliseconds; on the desktop, and in a browser without
// vibration, nothing at all.
#pragma once

#include <vector>

namespace engine {

/// Whether the device can vibrate for the game.
bool vibration_available();
/// Buzzes for the first time, pauses for the second, buzzes for the third, and so on.
void vibrate(const std::vector<int>& pattern_ms);

}  // namespace engine
