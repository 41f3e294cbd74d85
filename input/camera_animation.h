// The camera's two flights: the opening flight over the farm when the scene starts, and the
// day-start flight to the day view. Their clips call back here when they end.
#pragma once

#include <vector>

#include "platform/animator.h"
#include "platform/scene.h"

class Container;
class Game_controller;
class InGameTutorial;

class CameraAnimation : public engine::Component {
public:
    engine::Ref<Container> container;
    /// The camera flights; triggers "StartGame" and "StartCameraMove".
    engine::Ref<engine::Animator> animation;
    /// Screen widgets with the bool parameter "ShowUi".
    std::vector<engine::Ref<engine::Animator>> UiAnimation;
    engine::Ref<Game_controller> game_controller;
    engine::Ref<InGameTutorial> tutorial;

    void on_start() override;

    void SwitchCameraPosition();
    /// End of the opening flight.
    void EndStartGameAnimation();
    /// End of the day-start flight.
    void AnimationEded();
    void ShowUi();

    engine::Task ShowStartUI();
};
