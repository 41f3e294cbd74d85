#include "herd/walking_state.h"

#include "herd/animation_animal.h"
#include "herd/player.h"

namespace {
constexpr float kWalkSpeed = 0.7f;
/// Within this distance of its path's end the animal has arrived.
constexpr float kArrived = 0.1f;
}  // namespace

void WalkingState::Enter() {
    ::Player& p = Player();
    if (p._agent) {
        p._agent->speed = kWalkSpeed;
        p._agent->set_destination(p.randomPatrolingDestination);
    }
    if (p._animation) p._animation->Walk_Animation();
}

void WalkingState::Update() {
    ::Player& p = Player();
    engine::Vec3 end = p._agent ? p._agent->path_end() : p.transform().position();
    if (glm::distance(p.transform().position(), end) < kArrived) p.SwitchState(this);
}

void WalkingState::Exit() {
    ::Player& p = Player();
    if (p._animation) p._animation->Idle_Animation();
}
