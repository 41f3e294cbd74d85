// The save notice's look: a slim dark strip across the top of the screen, above every other
// screen, that takes no taps.
#pragma once

#include "platform/scene.h"

namespace content {

/// Builds the notice on a canvas of its own, drawn over all the game's screens; hidden until
/// saving stops working.
void build_save_notice(engine::Scene& s);

}  // namespace content
