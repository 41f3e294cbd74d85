/*
 * Turns the animal towards its target before it travels. Enter resets the timer and, for a scare,
 * works out the heading away from the tap; Update then blends towards the target each frame. Once
 * the time is up, a directed run leaves through RunAway and anything else through SwitchState.
 */
#include "herd/rotate_state.h"

#include <cmath>

#include "herd/animation_animal.h"
#include "herd/player.h"

namespace farm {

namespace {
/// A turn lasts until more than this many seconds have passed.
constexpr float kTurnSeconds = 0.3f;
/// Facing away from the tap within this many degrees of straight away needs no turn.
constexpr float kAlreadyAway = 165.f;
}  // namespace

RotateState::RotateState(farm::Player& player) : State(player), rotateSpeed(0.1f) {}

void RotateState::Enter() {
    farm::Player& p = Player();
    timer = 0.f;
    if (p._animation) p._animation->Idle_Animation();
    if (!p.dayIsActive && p.IsFearing) CheckAngleToRotateFromFear();
}

void RotateState::Exit() {}

void RotateState::CheckAngleToRotateFromFear() {
    farm::Player& p = Player();
    engine::Vec3 pos = p.transform().position();
    engine::Vec3 tap = p.pointFromFear ? p.pointFromFear->position() : pos;
    engine::Vec3 d(tap.x - pos.x, 0.f, tap.z - pos.z);
    angleToRotate = engine::yaw_of(engine::look_rotation(d)) + 180.f;
    // At 170 degrees from the tap the run starts at once; at 160 the turn is made first.
    // SwitchState changes the state from inside Enter here, so no work may follow it.
    if (std::abs(engine::signed_angle(d, p.transform().forward(), engine::kUp)) > kAlreadyAway)
        p.SwitchState(this);
}

void RotateState::Update() {
    farm::Player& p = Player();
    engine::Transform& t = p.transform();
    timer += p.clock().frame_time();
    // WrongWay can leave IsFearing set, so this test comes first to keep the animal heading for
    // the field.
    if (p.dayIsActive) {
        t.set_rotation(engine::blend(
            t.rotation(), engine::look_rotation(p.randomPatrolingDestination - t.position()), rotateSpeed));
        if (timer > kTurnSeconds) p.RunAway();
        return;
    }
    engine::Quat target;
    if (p.IsFearing)
        target = engine::yaw_rotation(angleToRotate);
    else if (p.IsEating)
        target = engine::look_rotation(p.eatPoint - t.position());
    else
        target = engine::look_rotation(p.randomPatrolingDestination - t.position());
    t.set_rotation(engine::blend(t.rotation(), target, rotateSpeed));
    if (timer > kTurnSeconds) p.SwitchState(this);
}

}  // namespace farm
