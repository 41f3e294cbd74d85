// Drawing the running scene into the window, and pictures of it for scripts and --screenshot.
#pragma once

#include <string>

#include "app/runner.h"
#include "app/window_loop.h"
#include "platform/render/frame.h"
#include "platform/render/image.h"

namespace app {

/// Draws the running scene.
class Painter {
  public:
    /// Lends the runner its `look` for as long as the painter lives.
    Painter(GameWindow& window, Runner& runner);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    /// What the renderer draws for the current scene at the quality in use.
    engine::RenderFrame frame();
    /// Draws the frame into the window and shows it.
    void draw_to_window();
    /// Saves the current frame: in a window, the very pixels drawn into it; offscreen, a picture
    /// of the screen size.
    bool picture(const std::string& file, std::string& error);
    /// The current frame as a picture of the screen's size, made the way `picture` makes it.
    engine::Bitmap capture();

  private:
    /// Hands the art to the GL and drops the CPU's copies once all of it is made.
    void upload_art();

    GameWindow* window_;
    Runner* runner_;
};

}  // namespace app
