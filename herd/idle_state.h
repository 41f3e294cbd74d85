// Standing still for a whole number of seconds (2, 3 or 4). An eating animal stands as long as
// it eats: its timer does not run.
#pragma once

#include "herd/state.h"

namespace farm {

class IdleState : public State {
  public:
    using State::State;

    /// Seconds to stand.
    float timeToStay = 0.f;
    /// Seconds stood so far.
    float timer = 0.f;

    void Enter() override;
    void Update() override;
};

}  // namespace farm
