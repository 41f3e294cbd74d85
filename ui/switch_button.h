// The gold counter of the manager screen and the switch that opens and closes the merge panel.
#pragma once

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

struct FarmCore;
class MergeUI;

class SwitchButton : public engine::Component {
public:
    engine::Ref<engine::ui::Text> gold_earned_text;
    engine::Ref<engine::SceneObject> MergePanel;
    /// The farm: the first days' script says whether the merge walkthrough opens the board.
    FarmCore* core = nullptr;
    /// The merge panel's own component, which saves the board as it closes.
    engine::Ref<MergeUI> merge_ui;
    /// The hint that points at the merge button; a press hides it.
    engine::Ref<engine::SceneObject> MergeAnim;

    /// Shows the player's gold.
    void Display_Gold_earned(int value);
    /// The merge button: opens or closes the merge panel.
    void MergeOnOff();
};

}  // namespace farm
