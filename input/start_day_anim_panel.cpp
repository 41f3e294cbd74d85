/*
 * Answers a start-day press by triggering the banner at once and switching the camera from a
 * coroutine one second later.
 */
#include "input/start_day_anim_panel.h"

#include "input/camera_animation.h"
#include "save/farm_core.h"

namespace farm {

void StartDayAnimPanel::listen() {
    if (!core) return;
    pressed_ = core->events.subscribe<StartDayPressed>([this](const StartDayPressed&) { StartDayAnimation(); });
}

void StartDayAnimPanel::StartDayAnimation() {
    if (animation) animation->set_trigger("StartAnimation");
    start_sequence(CameraMoveActivation());
}

engine::Task StartDayAnimPanel::CameraMoveActivation() {
    co_await engine::wait(1.0);
    // Tested after the wait, as the reference stands then.
    if (cameraAnim) cameraAnim->SwitchCameraPosition();
}

}  // namespace farm
