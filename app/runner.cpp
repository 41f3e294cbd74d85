#include "app/runner.h"

namespace app {

void Runner::frame(float dt) {
    engine_->input.new_frame();
    auto events = std::move(events_);
    events_.clear();
    for (auto& e : events) e(engine_->input);
    scenes_->frame(dt);
    ++frames_;
    if (after_frame) after_frame();
}

}  // namespace app
