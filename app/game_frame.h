// The frame of the running game: what the window, the screenshots, the render test and the
// benchmarks draw.
#pragma once

#include "platform/render/frame.h"
#include "platform/scene.h"

namespace app {

/// The frame of the game scene for a `width` x `height` screen: the walk of the scene (its
/// renderers, lights, texts, particles and canvases) under a sky that follows the sun through
/// night, dawn, day and dusk. `interface` false leaves the screens out.
engine::RenderFrame game_frame(const engine::Scene& scene, int width, int height, bool interface = true);

}  // namespace app
