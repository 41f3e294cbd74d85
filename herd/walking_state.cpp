/*
 * Sends the agent to a wander point chosen beforehand; the path's end hands control to the
 * player's `SwitchState`.
 */
#include "herd/walking_state.h"

#include "herd/animation_animal.h"
#include "herd/player.h"

namespace farm {

namespace {
constexpr float kWalkSpeed = 0.7f;
}  // namespace

void WalkingState::Enter() {
    farm::Player& p = Player();
    if (p._agent) {
        p._agent->speed = kWalkSpeed;
        p._agent->set_destination(p.randomPatrolingDestination);
    }
    if (p._animation) p._animation->Walk_Animation();
}

void WalkingState::Update() {
    if (Player().AtPathEnd()) Player().SwitchState(this);
}

// Idle is set first, so the next state's entry can replace it.
void WalkingState::Exit() {
    farm::Player& p = Player();
    if (p._animation) p._animation->Idle_Animation();
}

}  // namespace farm
