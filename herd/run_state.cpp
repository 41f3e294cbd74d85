#include "herd/run_state.h"

#include "herd/animation_animal.h"
#include "herd/player.h"

namespace {
constexpr float kRunSpeed = 1.7f;
/// Within this distance of its goal the animal has arrived.
constexpr float kArrived = 0.1f;
}  // namespace

void RunState::Enter() {
    ::Player& p = Player();
    if (p._agent) p._agent->speed = kRunSpeed;
    if (p._animation) p._animation->Run_Animation();
    if (p.dayIsActive) return;  // the way is already set by the day-start run or the refusal
    if (!p._agent) return;
    if (p.IsFearing) {
        fearPos = p.fearZoneToRun ? p.fearZoneToRun->position() : p.transform().position();
        p._agent->set_destination(fearPos);
    } else if (p.IsEating) {
        p._agent->set_destination(p.eatPoint);
    } else {
        p.FindNewNearZone();
        p._agent->set_destination(p.randomPatrolingDestination);
    }
}

void RunState::Update() {
    ::Player& p = Player();
    engine::Vec3 pos = p.transform().position();
    engine::Vec3 end = p._agent ? p._agent->path_end() : pos;
    bool at_end = glm::distance(pos, end) < kArrived;
    if (p.dayIsActive) {
        if (at_end) {
            p.dayIsActive = false;
            p.SwitchState(this);
        }
    } else if (p.IsFearing) {
        // A flee point the animal cannot reach (behind a fence, in the pond) would leave it
        // scared on the spot for good, so the scare also ends where its way ends.
        if (glm::distance(pos, fearPos) < kArrived || at_end) {
            p.IsFearing = false;
            p.SwitchState(this);
        }
    } else if (at_end) {
        p.SwitchState(this);
    }
}

void RunState::Exit() {}
