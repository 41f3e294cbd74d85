/*
 * Runs the opening and day-start flights and hands the scene over when they end. At start a
 * coroutine times the music and widgets alongside the opening flight. `SwitchCameraPosition` later
 * takes the camera from the framing and triggers the second flight, whose landing wakes the
 * paddocks, lets taps through, opens the day and returns the camera to the framing.
 */
#include "input/camera_animation.h"

#include "audio/music.h"
#include "herd/animal_paddock.h"
#include "input/herd_framing.h"
#include "input/input_detect.h"

namespace farm {

namespace {
// Where the day-start flight leaves the camera: the day view over the field.
constexpr engine::Vec3 kDayView{-11.74f, 16.f, -14.99f};
}  // namespace

void CameraAnimation::on_start() {
    if (animation) {
        animation->set_enabled(true);
        animation->set_trigger("StartGame");
    }
    start_sequence(ShowStartUI());
}

engine::Task CameraAnimation::ShowStartUI() {
    co_await engine::wait(2.5);
    if (music) music->NightIsOn();
    for (auto& a : UiAnimation)
        if (a) a->set_bool("ShowUi", true);
    // The finger hint thus comes 3 s after the start, half a second behind the widgets.
    co_await engine::wait(0.5);
    if (opening.AcivateFingerTutorial) opening.AcivateFingerTutorial();
}

void CameraAnimation::SwitchCameraPosition() {
    if (!animation) return;
    if (framing) framing->Release();
    animation->set_enabled(true);
    animation->set_trigger("StartCameraMove");
}

void CameraAnimation::EndStartGameAnimation() {
    if (animation) animation->set_enabled(false);
}

void CameraAnimation::AnimationEded() {
    // Collision is on in all paddocks before the first one starts its day.
    for (auto& p : paddocks)
        if (p) p->EnableColision(true);
    ShowUi();
    if (inputMouse) inputMouse->InGame = true;
    for (auto& p : paddocks)
        if (p) p->StartDay();
    if (animation) animation->set_enabled(false);
    transform().set_position(kDayView);
    // Comes after the rig is placed, because the framing takes the rig's present shot as its
    // starting point.
    if (framing) framing->DayViewReached();
}

void CameraAnimation::ShowUi() {
    for (auto& a : UiAnimation)
        if (a) a->set_bool("ShowUi", true);
    const std::optional<FirstDays> script = opening.first_days ? opening.first_days() : std::nullopt;
    // Without a script neither the timer nor a panel starts.
    if (!script) return;
    // On the walkthrough days a panel opens the day, and the timer waits for it to close.
    if (!script->holds(FirstDays::Hold::DayTimer)) {
        if (opening.StartDayTimer) opening.StartDayTimer();
        return;
    }
    if (script->guides(FirstDays::Guide::FirstDayPanel) && opening.StartFirstDayTutor) opening.StartFirstDayTutor();
    if (script->guides(FirstDays::Guide::SecondDayPanel) && opening.StartSecondDayTutor_1)
        opening.StartSecondDayTutor_1();
}

}  // namespace farm
