// Running: out of the paddock at day start, back to the field after a refusal, away from a tap
// to the flee point, to feed, or a wander leg run instead of walked.
#pragma once

#include "herd/state.h"
#include "platform/math.h"

namespace farm {

class RunState : public State {
  public:
    using State::State;

    float run_speed = 0.f;  // declared with the state, never set or read
    /// The flee point of the current scare.
    engine::Vec3 fearPos{0.f};

    void Enter() override;
    void Exit() override;
    void Update() override;
};

}  // namespace farm
