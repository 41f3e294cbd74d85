// The gold counter of the manager screen and the switch that opens and closes the merge panel.
#pragma once

#include "platform/scene.h"
#include "platform/ui/ui.h"

class Game_controller;
class Container;

class SwitchButton : public engine::Component {
public:
    engine::Ref<engine::ui::Text> gold_earned_text;
    engine::Ref<engine::SceneObject> MergePanel;
    engine::Ref<Game_controller> _controller;
    engine::Ref<Container> container;

    /// Shows the player's gold.
    void Display_Gold_earned(int value);
    /// The merge button: opens or closes the merge panel.
    void MergeOnOff();
};
