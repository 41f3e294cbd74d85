// The start-of-day banner; one second after it starts, the camera flies to the day view.
// The scene's author sets `core` and calls `listen()` once; the banner then plays at every
// start-day press (it hears it before the paddocks do, as it always played first).
#pragma once

#include "core/events.h"
#include "platform/animator.h"
#include "platform/scene.h"

namespace farm {

class CameraAnimation;
struct FarmCore;

class StartDayAnimPanel : public engine::Component {
public:
    engine::Ref<CameraAnimation> cameraAnim;
    /// The banner's controller; trigger "StartAnimation".
    engine::Ref<engine::Animator> animation;
    /// The farm whose start-day press plays the banner.
    FarmCore* core = nullptr;

    /// Plays the banner at each start-day press on `core`.
    void listen();
    void StartDayAnimation();
    engine::Task CameraMoveActivation();

private:
    Subscription pressed_;
};

}  // namespace farm
