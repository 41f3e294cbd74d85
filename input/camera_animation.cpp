#include "input/camera_animation.h"

#include "audio/music.h"
#include "game/container.h"
#include "game/game_controller.h"
#include "herd/animal_paddock.h"
#include "input/input_detect.h"
#include "tutorials/in_game_tutorial.h"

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
    if (Music::_instance) Music::_instance->NightIsOn();
    for (auto& a : UiAnimation)
        if (a) a->set_bool("ShowUi", true);
    co_await engine::wait(0.5);
    if (game_controller) game_controller->AcivateFingerTutorial();
}

void CameraAnimation::SwitchCameraPosition() {
    if (!animation) return;
    animation->set_enabled(true);
    animation->set_trigger("StartCameraMove");
}

void CameraAnimation::EndStartGameAnimation() {
    if (animation) animation->set_enabled(false);
}

void CameraAnimation::AnimationEded() {
    if (container)
        for (AnimalPaddock* p : container->paddocks()) p->EnableColision(true);
    ShowUi();
    if (container && container->inputMouse) container->inputMouse->InGame = true;
    if (container)
        for (AnimalPaddock* p : container->paddocks()) p->StartDay();
    if (animation) animation->set_enabled(false);
    transform().set_position(kDayView);
}

void CameraAnimation::ShowUi() {
    for (auto& a : UiAnimation)
        if (a) a->set_bool("ShowUi", true);
    if (!game_controller) return;
    // On the walkthrough days a panel opens the day, and the timer waits for it to close.
    const FirstDays script = game_controller->first_days();
    if (!script.holds(FirstDays::Hold::DayTimer)) {
        game_controller->DayIsActive = true;
        return;
    }
    if (!tutorial) return;
    if (script.guides(FirstDays::Guide::FirstDayPanel)) tutorial->StartFirstDayTutor(true);
    if (script.guides(FirstDays::Guide::SecondDayPanel)) tutorial->StartSecondDayTutor_1(true);
}
