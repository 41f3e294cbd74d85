/*
 * Makes `newState` current before entering it, so an entry that switches again exits the state
 * just entered.
 */
#include "herd/state_machine.h"

#include "herd/state.h"

namespace farm {

void StateMachine::Initialize(State* startState) {
    currentState_ = startState;
    if (currentState_) currentState_->Enter();
}

void StateMachine::ChangeState(State* newState) {
    if (currentState_) currentState_->Exit();
    currentState_ = newState;
    if (currentState_) currentState_->Enter();
}

}  // namespace farm
