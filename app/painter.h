// Drawing the running scene into the window, and pictures of it for scripts and --screenshot.
#pragma once

#include <string>

#include "app/runner.h"
#include "app/window_loop.h"
#include "platform/render/frame.h"

namespace app {

/// Draws the running scene.
class Painter {
  public:
    Painter(GameWindow& window, Runner& runner) : window_(&window), runner_(&runner) {}

    /// What the renderer draws for the current scene at the quality in use.
    engine::RenderFrame frame();
    /// Draws the frame into the window and shows it.
    void draw_to_window();
    /// Saves the current frame: in a window, the very pixels drawn into it; offscreen, a picture
    /// of the screen size.
    bool picture(const std::string& file, std::string& error);

  private:
    GameWindow* window_;
    Runner* runner_;
};

}  // namespace app
