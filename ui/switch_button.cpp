#include "ui/switch_button.h"

#include <string>

#include "game/game_controller.h"
#include "merge/merge_ui.h"

void SwitchButton::Display_Gold_earned(int value) {
    if (gold_earned_text) gold_earned_text->text = std::to_string(value);
}

void SwitchButton::MergeOnOff() {
    if (!MergePanel) return;
    if (MergePanel->active_self()) {
        // Closing saves the board and the counts first; the panel stays open if that fails.
        if (MergeUI* panel = container ? container->merge_ui.get() : nullptr; panel && &panel->object() == MergePanel.get())
            panel->ClosePanel();
        else
            MergePanel->set_active(false);
        return;
    }
    if (_controller) _controller->TutorialAnimation(false);
    if (_controller && _controller->first_days().holds(FirstDays::Hold::MergeBoard)) {
        _controller->core().events.publish(MergeIntroAsked{});
        return;
    }
    MergePanel->set_active(true);
}
