// The window's events on their way into the game: a queue between the platform's window (SDL on
// the desktop, the page's canvas in the browser) and the runner's input for the next frame.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "app/runner.h"
#include "platform/window.h"

namespace app {

/// Turns the window's events into input changes for the next frame. A press and its release
/// never land in the same frame: the release waits a frame, so a quick click or tap is still
/// seen going down.
class EventPump {
  public:
    bool quit = false;

    /// The field and the camera follow the device the player last used: a finger on a touch
    /// screen, or the mouse. Says whether that changed the device.
    static bool use_touch(Runner& runner, bool touch);

    /// Takes the window's new events into the queue.
    void poll(engine::Window& window);
    /// Takes events into the queue as if the window had sent them.
    void take(const std::vector<engine::InputEvent>& events);
    /// Queues this frame's share of the pending events into the runner (a recording of the
    /// runner hears the window's events and the device's switches here).
    void feed(Runner& runner);
    /// Drops whatever the player did (a script is playing).
    void discard();
    /// How many finger presses `feed` has handed to the runner so far.
    long touches_fed() const { return touches_fed_; }

  private:
    // Esc: the game hears it, and the pause screen answers it.
    static void escape(Runner& runner);
    // Fingers get small ids, reused once lifted, as the game's input expects.
    int finger_id(long finger);

    std::deque<engine::InputEvent> pending_;
    std::map<long, int> fingers_;
    long touches_fed_ = 0;
};

}  // namespace app
