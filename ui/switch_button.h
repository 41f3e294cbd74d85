// The gold counter of the manager screen and the switch that opens and closes the merge panel.
#pragma once

#include <vector>

#include "core/events.h"
#include "platform/scene.h"
#include "platform/ui/counting_number.h"
#include "platform/ui/ui.h"

namespace farm {

struct FarmCore;
class MergeUI;

class SwitchButton : public engine::Component {
public:
    engine::Ref<engine::ui::Text> gold_earned_text;
    /// Counts the gold text to each new value when given; without it the text jumps there.
    engine::Ref<engine::ui::CountingNumber> gold_count;
    engine::Ref<engine::SceneObject> MergePanel;
    /// The farm: the first days' script says whether the merge walkthrough opens the board.
    FarmCore* core = nullptr;
    /// The merge panel's own component, which saves the board as it closes.
    engine::Ref<MergeUI> merge_ui;
    /// The hint that points at the merge button; a press hides it.
    engine::Ref<engine::SceneObject> MergeAnim;

    /// Follows the farm on `core`: shows the gold as it changes, hides as the day starts and comes
    /// back with the night. Called once by the scene's author (see `screens_follow_farm`).
    void listen();
    /// Shows the player's gold (counted to it when `gold_count` is set; the farm holds it already).
    void Display_Gold_earned(int value);
    /// The merge button: opens or closes the merge panel.
    void MergeOnOff();

  private:
    std::vector<Subscription> heard_;
};

}  // namespace farm
