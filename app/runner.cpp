#include "app/runner.h"

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "app/recording.h"

namespace app {

namespace {

/// Fault injection for the crash tests: the game stops in the frame that takes the n-th press of
/// the pointer (counted over the run), so a replay of the same input meets it in the same frame:
/// on an internal error (PASTURINE_FAIL_ON_PRESS) or on a fatal signal (PASTURINE_SIGNAL_ON_PRESS).
int press_from(const char* variable) {
    const char* v = std::getenv(variable);
    return v ? std::atoi(v) : 0;
}

void fault_at_press(long press) {
    static const int error_at = press_from("PASTURINE_FAIL_ON_PRESS");
    static const int signal_at = press_from("PASTURINE_SIGNAL_ON_PRESS");
    if (press == signal_at) std::raise(SIGSEGV);
    if (press == error_at) throw std::runtime_error("a fault forced for the tests at press " + std::to_string(press));
}

}  // namespace

void Runner::frame(float dt) {
    engine_->input.new_frame();
    auto events = std::move(events_);
    events_.clear();
    if (recording) engine_->input.on_feed = [r = recording](const engine::InputFeed& f) { r->input(f); };
    for (auto& e : events) e(engine_->input);
    engine_->input.on_feed = nullptr;
    if (recording) recording->step(dt);
    if (engine_->input.pointer_went_down()) fault_at_press(++presses_);
    scenes_->frame(dt);
    ++frames_;
    if (recording) recording->after_frame(*this);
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
