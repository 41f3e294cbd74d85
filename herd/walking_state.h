// Walking to the wander point at a stroll.
#pragma once

#include "herd/state.h"

class WalkingState : public State {
  public:
    using State::State;

    void Enter() override;
    void Exit() override;
    void Update() override;
};
