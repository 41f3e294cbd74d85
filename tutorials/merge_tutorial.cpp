/*
 * Leads the player through the merge board, taking the current step from whichever step object is
 * active. Subscribed events call `SwitchAnimation`, directly or through the first-days check; it
 * hides the current step, shows the next and narrows or restores the cells and buttons to suit.
 * `CloseTutorial` undoes the narrowing and deactivates the object, after which later events change
 * nothing.
 */
#include "tutorials/merge_tutorial.h"

#include "merge/create_object.h"
#include "merge/move_object.h"
#include "merge/parent_grid.h"
#include "save/farm_core.h"

namespace farm {

void Merge_Tutorial::on_create() {
    _instanse = this;
    Show(0, true);
    if (okButton) okButton->interactable = false;
    if (!core) return;
    FarmEvents& events = core->events;
    board_events_.push_back(events.subscribe<ProductsAllPlaced>([this](const ProductsAllPlaced&) {
        SwitchAnimation();
    }));
    // After the first day, two equal objects meeting (merged or not) and a sale move it on.
    board_events_.push_back(
        events.subscribe<BoardObjectsMet>([this](const BoardObjectsMet&) { SwitchWhileGuided(); }));
    board_events_.push_back(events.subscribe<ProductSold>([this](const ProductSold&) { SwitchWhileGuided(); }));
    board_events_.push_back(events.subscribe<BoardClosed>([this](const BoardClosed&) {
        if (object().active_self()) CloseTutorial();
    }));
}

void Merge_Tutorial::on_destroy() {
    board_events_.clear();
    // If another instance has registered since, its pointer must stay.
    if (_instanse == this) _instanse = nullptr;
}

void Merge_Tutorial::SwitchWhileGuided() {
    if (core && core->first_days().guides(FirstDays::Guide::MergeSteps)) SwitchAnimation();
}

// `index` must not be negative: only the upper bound is checked, and the callers pass 0 to 3. An
// empty entry counts as not shown.
bool Merge_Tutorial::Shown(int index) const {
    return index < static_cast<int>(tutorials.size()) && tutorials[static_cast<std::size_t>(index)] &&
           tutorials[static_cast<std::size_t>(index)]->active_self();
}

void Merge_Tutorial::Show(int index, bool on) {
    if (index < static_cast<int>(tutorials.size()))
        if (auto& step = tutorials[static_cast<std::size_t>(index)]) step->set_active(on);
}

int Merge_Tutorial::step() const {
    for (int i = 0; i < 4; ++i)
        if (Shown(i)) return i;
    return -1;
}

void Merge_Tutorial::SwitchAnimation() {
    // Once closed, the walkthrough is over: the board's later merges and sales leave it alone.
    if (!object().active_self()) return;
    // The else-if chain lets one call move one step; with separate tests, step 1 just shown would
    // match the next test at once. Step 3 matches no branch.
    if (Shown(0)) {
        Show(0, false);
        Show(1, true);
        OffRaycastImage();
        SwitchMoveGrid(false);
        SwitchButtons(false);
    } else if (Shown(1)) {
        Show(1, false);
        Show(2, true);
        // Cells from index 2 on are already off, so on a board of five only cell 1 stays active in
        // step 2.
        SwitchFirstCell(false);
    } else if (Shown(2)) {
        SwitchMoveGrid(true);
        SwitchFirstCell(true);
        if (okButton) okButton->interactable = true;
        SwitchButtons(true);
        Show(2, false);
        Show(3, true);
    }
}

void Merge_Tutorial::CloseTutorial() {
    // Closed in the middle of the narrowed steps, everything they switched off comes back: the
    // cells, the controls and the locked object (which a merge would otherwise have removed).
    if (Shown(1) || Shown(2)) {
        SwitchMoveGrid(true);
        SwitchFirstCell(true);
        SwitchButtons(true);
        if (img) img->CanMove = true;
    }
    // Kept outside the block above because `on_create` switched this button off, so closing in
    // step 0 must restore it too.
    if (okButton) okButton->interactable = true;
    object().set_active(false);
}

// Locks the cell's first child and keeps it in `img`, where `CloseTutorial` finds it to unlock. An
// empty cell leaves `img` as it was.
void Merge_Tutorial::OffRaycastImage() {
    if (!parentImage || parentImage->transform().child_count() == 0) return;
    img = parentImage->transform().child(0)->object().get<MoveObject>();
    if (img) img->CanMove = false;
}

void Merge_Tutorial::SwitchMoveGrid(bool isEnable) {
    if (!_createObject) return;
    const auto& cells = _createObject->cells;
    // Starts at 2 to leave cells 0 and 1 for the drag; a board of two cells or fewer is untouched.
    for (std::size_t i = 2; i < cells.size(); ++i) {
        ParentGrid* grid = cells[i] ? cells[i]->object().get<ParentGrid>() : nullptr;
        if (!grid) continue;
        grid->IsActive = isEnable;
        if (isEnable)
            grid->BoxOn();
        else
            grid->BoxOff();
    }
}

void Merge_Tutorial::SwitchFirstCell(bool isEnable) {
    if (!_createObject || _createObject->cells.empty() || !_createObject->cells[0]) return;
    if (ParentGrid* grid = _createObject->cells[0]->object().get<ParentGrid>()) {
        grid->IsActive = isEnable;
        if (isEnable)
            grid->BoxOn();
        else
            grid->BoxOff();
    }
}

void Merge_Tutorial::SwitchButtons(bool isEnable) {
    for (auto& b : otherButton)
        if (b) b->interactable = isEnable;
}

}  // namespace farm
