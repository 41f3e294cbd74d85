// Walking to the wander point at a stroll.
#pragma once

#include "herd/state.h"

namespace farm {

class WalkingState : public State {
  public:
    using State::State;

    void Enter() override;
    void Exit() override;
    void Update() override;
};

}  // namespace farm
