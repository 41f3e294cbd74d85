#include "herd/run_state.h"

#include "herd/animation_animal.h"
#include "herd/player.h"

namespace farm {

namespace {
constexpr float kRunSpeed = 1.7f;
}  // namespace

void RunState::Enter() {
    farm::Player& p = Player();
    if (p._agent) p._agent->speed = kRunSpeed;
    if (p._animation) p._animation->Run_Animation();
    if (p.dayIsActive) return;  // the way is already set by the day-start run or the refusal
    engine::Vec3 goal;
    if (p.IsFearing) {
        fearPos = p.fearZoneToRun ? p.fearZoneToRun->position() : p.transform().position();
        goal = fearPos;
    } else if (p.IsEating) {
        goal = p.eatPoint;
    } else {
        p.FindNewNearZone();
        goal = p.randomPatrolingDestination;
    }
    if (p._agent) p._agent->set_destination(goal);
}

void RunState::Update() {
    farm::Player& p = Player();
    if (p.dayIsActive) {
        if (p.AtPathEnd()) {
            p.dayIsActive = false;
            p.SwitchState(this);
        }
    } else if (p.IsFearing) {
        // A flee point the animal cannot reach (behind a fence, in the pond) would leave it
        // scared on the spot for good, so the scare also ends where its way ends.
        if (glm::distance(p.transform().position(), fearPos) < farm::Player::kArrived || p.AtPathEnd()) {
            p.IsFearing = false;
            p.SwitchState(this);
        }
    } else if (p.AtPathEnd()) {
        p.SwitchState(this);
    }
}

void RunState::Exit() {}

}  // namespace farm
