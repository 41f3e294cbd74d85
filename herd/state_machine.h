// The state machine of one animal: exactly one state is current. Changing to the state that is
// already current still runs its exit and entry, which restarts it; an entry may change the state
// again, and the change made last wins.
#pragma once

namespace farm {

class State;

class StateMachine {
  public:
    State* currentState() const { return currentState_; }

    /// Makes `startState` current and enters it.
    void Initialize(State* startState);
    /// Leaves the current state, then makes `newState` current and enters it.
    void ChangeState(State* newState);

  private:
    State* currentState_ = nullptr;
};

}  // namespace farm
