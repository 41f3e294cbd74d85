#include "herd/player.h"

// The wander, fear and refusal behaviour moves the animal over the navigation mesh; until the
// mesh exists the animal only keeps its flags.
void Player::StartDayRun() { dayIsActive = true; }
void Player::FearAnimal(engine::Transform& point) {
    if (!canFear) return;
    dayIsActive = false;
    pointFromFear = &point;
    IsFearing = true;
}
void Player::PlaySound() {}
void Player::WrongWay() { dayIsActive = true; }
void Player::StartEating(engine::Vec3 point) {
    IsEating = true;
    eatPoint = point;
}
void Player::FinishEating() { IsEating = false; }
void Player::ResetAnimal() {
    inSide = true;
    transform().set_position(startPos);
}
void Player::StartPatroling() {}
void Player::FindNewZone() { startPos = transform().position(); }
