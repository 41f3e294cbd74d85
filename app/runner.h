// The frame loop shared by the window and the headless program: one call advances the game by
// one frame, feeding the input that arrived since the last frame first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene_manager.h"

namespace engine {
struct Bitmap;
}

namespace app {

class Recording;

class Runner {
public:
    /// Seconds of one headless frame.
    static constexpr float kFixedFrame = 1.f / 60.f;

    Runner(engine::Engine& engine, engine::SceneManager& scenes) : engine_(&engine), scenes_(&scenes) {}

    /// Queues an input change for the next frame (window events and scripts both use this).
    void queue(std::function<void(engine::InputState&)> event) { events_.push_back(std::move(event)); }

    /// Advances one frame of `dt` real seconds.
    void frame(float dt = kFixedFrame);

    engine::Engine& engine() const { return *engine_; }
    engine::SceneManager& scenes() const { return *scenes_; }
    engine::Scene* scene() const { return scenes_->current(); }
    long frames() const { return frames_; }

    /// Runs frames until the scene of `build_index` is on show, for at most `seconds` of them;
    /// whether it came.
    bool until_scene(int build_index, double seconds);

    /// Hears every input call, every frame's step and every frame's end, while set (a session
    /// being recorded); owned by whoever sets it.
    Recording* recording = nullptr;
    /// Called after every frame (the window draws here).
    std::function<void()> after_frame;
    /// Fills `picture` with what the screen shows now, interface included, and says whether it
    /// could; set while something draws the game (a window, or offscreen pictures), empty in a
    /// headless run.
    std::function<bool(engine::Bitmap& picture)> look;

private:
    engine::Engine* engine_;
    engine::SceneManager* scenes_;
    std::vector<std::function<void(engine::InputState&)>> events_;
    long frames_ = 0;
    long presses_ = 0;
};

/// How long a script or a picture waits for a scene to take over before giving up, seconds.
inline constexpr double kSceneWait = 60.0;

/// Runs frames until the scene of `build_index` (named `name` in the message) is on show; fills
/// `error` when it does not come within `kSceneWait` seconds.
bool wait_for_scene(Runner& runner, int build_index, const char* name, std::string& error);

}  // namespace app
