// The camera's two flights: the opening flight over the farm when the scene starts, and the
// day-start flight to the day view. Their clips call back here when they end.
#pragma once

#include <vector>

#include "core/day_opening.h"
#include "platform/animator.h"
#include "platform/scene.h"

namespace farm {

class AnimalPaddock;
class HerdFraming;
class InputDetect;
class Music;

class CameraAnimation : public engine::Component {
public:
    /// The paddocks whose volumes and animals wake when the day-start flight lands.
    std::vector<engine::Ref<AnimalPaddock>> paddocks;
    /// The taps, let through once the day view is reached.
    engine::Ref<InputDetect> inputMouse;
    /// The music player: the opening flight ends on the night music.
    engine::Ref<Music> music;
    /// The camera flights; triggers "StartGame" and "StartCameraMove".
    engine::Ref<engine::Animator> animation;
    /// Screen widgets with the bool parameter "ShowUi".
    std::vector<engine::Ref<engine::Animator>> UiAnimation;
    /// The day's following of the herd: it takes the camera from the landing until the next flight.
    engine::Ref<HerdFraming> framing;
    /// What the landing asks of the controller and the walkthrough; filled in by the scene's builder.
    DayOpening opening;

    void on_start() override;

    void SwitchCameraPosition();
    /// End of the opening flight.
    void EndStartGameAnimation();
    /// End of the day-start flight.
    void AnimationEded();
    void ShowUi();

    engine::Task ShowStartUI();
};

}  // namespace farm
