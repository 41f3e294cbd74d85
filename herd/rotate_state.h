// Turning on the spot for a little over 0.3 s: away from a tap, towards feed, or towards the
// next wander point. The rotation is blended by a fixed share each frame, so how far the animal
// turns in that time depends on the frame rate.
#pragma once

#include "herd/state.h"

namespace farm {

class RotateState : public State {
  public:
    explicit RotateState(farm::Player& player);

    /// Share of the remaining turn made each frame.
    float rotateSpeed = 0.f;
    /// Seconds turned so far.
    float timer = 0.f;
    /// Heading of the fear turn, degrees (straight away from the tap; not wrapped).
    float angleToRotate = 0.f;

    void Enter() override;
    void Exit() override;
    void Update() override;

    /// Sets the heading away from the tap. An animal that already faces away within 15 degrees
    /// skips the turn and starts its run at once.
    void CheckAngleToRotateFromFear();
};

}  // namespace farm
