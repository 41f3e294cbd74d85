/*
 * Chooses the animation and a random standing time on entry, then counts frame time until
 * SwitchState takes over.
 */
#include "herd/idle_state.h"

#include "herd/animation_animal.h"
#include "herd/player.h"
#include "platform/engine.h"

namespace farm {

void IdleState::Enter() {
    farm::Player& p = Player();
    if (p._animation) {
        if (p.IsEating)
            p._animation->Eat_Animation();
        else if (!p.IsFearing)
            p._animation->Idle_Animation();  // a scared animal keeps the animation it has
    }
    timeToStay = static_cast<float>(p.engine().random.range(2, 5));
    timer = 0.f;
}

void IdleState::Update() {
    farm::Player& p = Player();
    // Feed_buster::EatingFinished clears only the flag, so the animal still stands for timeToStay
    // afterwards.
    if (p.IsEating) return;
    timer += p.clock().frame_time();
    if (timer > timeToStay) p.SwitchState(this);
}

}  // namespace farm
