// The start-of-day banner; one second after it starts, the camera flies to the day view.
#pragma once

#include "platform/animator.h"
#include "platform/scene.h"

namespace farm {

class CameraAnimation;

class StartDayAnimPanel : public engine::Component {
public:
    engine::Ref<CameraAnimation> cameraAnim;
    /// The banner's controller; trigger "StartAnimation".
    engine::Ref<engine::Animator> animation;

    void StartDayAnimation();
    engine::Task CameraMoveActivation();
};

}  // namespace farm
