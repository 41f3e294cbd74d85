// The game with pictures: in a window with real frame times and the player's mouse and touches,
// or offscreen for one picture (--screenshot). The headless program never comes here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "app/scenario.h"

namespace engine {
class Renderer;
class Window;
}  // namespace engine

namespace app {

/// The window (or the offscreen surface) and the renderer drawing into it.
class GameWindow {
  public:
    ~GameWindow();
    std::unique_ptr<engine::Window> window;      ///< made first, so it outlives the renderer
    std::unique_ptr<engine::Renderer> renderer;  ///< needs the window's GL context
};

/// Opens the window, or the offscreen surface when `options.screenshot` is set, and the
/// renderer. Returns null and fills `error` with one line for the person running the game when
/// that is impossible (no display, no OpenGL).
std::unique_ptr<GameWindow> open_game_window(const Options& options, std::string& error);

/// Plays the game until the player closes the window, plays the checked `script` (the lines of
/// `options.script`; null without one) and exits with its status, or (with --screenshot) makes
/// the picture. Returns the exit status.
int run_game_window(GameWindow& window, const Options& options, const std::vector<ScenarioLine>* script,
                    Runner& runner);

}  // namespace app
