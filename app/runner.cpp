/*
 * Steps the game frame by frame, applying queued input before the scenes advance, and waits for a
 * scene by running such steps.
 */
#include "app/runner.h"

namespace app {

void Runner::frame(float dt) {
    engine_->input.new_frame();
    // Taken out before they run, so a change queued by a running one waits for the next frame.
    auto events = std::move(events_);
    events_.clear();
    for (auto& e : events) e(engine_->input);
    scenes_->frame(dt);
    ++frames_;
    if (after_frame) after_frame();
}

}  // namespace app

namespace app {

bool Runner::until_scene(int build_index, double seconds) {
    // A scene already on show costs no frame.
    for (double t = 0.0; scenes_->current_index() != build_index; t += kFixedFrame) {
        if (t >= seconds) return false;
        frame();
    }
    return true;
}

}  // namespace app

namespace app {

bool wait_for_scene(Runner& runner, int build_index, const char* name, std::string& error) {
    if (runner.until_scene(build_index, kSceneWait)) return true;
    error = std::string("the ") + name + " scene did not take over within " + std::to_string(int(kSceneWait)) +
            " seconds";
    return false;
}

}  // namespace app
