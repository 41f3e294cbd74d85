/*
 * Shows the farm's gold and decides what a press of the merge button does. `listen` ties both the
 * counter and this object's visibility to the farm's events, and does nothing unless `core` was
 * set before the call.
 */
#include "ui/switch_button.h"

#include <string>

#include "merge/merge_ui.h"
#include "save/farm_core.h"

namespace farm {

void SwitchButton::listen() {
    if (!core) return;
    heard_.push_back(core->events.subscribe<GoldChanged>([this](const GoldChanged& e) { Display_Gold_earned(e.gold); }));
    heard_.push_back(core->events.subscribe<ModeChanged>([this](const ModeChanged& e) {
        if (e.mode == FarmMode::Ingame) object().set_active(false);
        if (e.mode == FarmMode::InMenu) object().set_active(true);
    }));
}

void SwitchButton::Display_Gold_earned(int value) {
    if (gold_count)
        gold_count->count_to(value);
    else if (gold_earned_text)
        gold_earned_text->text = std::to_string(value);
}

void SwitchButton::MergeOnOff() {
    if (!MergePanel) return;
    // `ClosePanel` is used only when `merge_ui` sits on the panel object itself; otherwise the
    // panel is just hidden.
    if (MergePanel->active_self()) {
        // Closing saves the board and the counts first; the panel stays open if that fails.
        if (MergeUI* panel = merge_ui.get(); panel && &panel->object() == MergePanel.get())
            panel->ClosePanel();
        else
            MergePanel->set_active(false);
        return;
    }
    if (MergeAnim) MergeAnim->set_active(false);
    // While the script holds the board, the press only publishes the request and the panel stays
    // closed here.
    if (core && core->first_days().holds(FirstDays::Hold::MergeBoard)) {
        core->events.publish(MergeIntroAsked{});
        return;
    }
    MergePanel->set_active(true);
}

}  // namespace farm
