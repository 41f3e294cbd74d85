#include "merge/merge_ui.h"

#include <array>
#include <cstddef>
#include <string>

#include "game/container.h"
#include "game/game_controller.h"
#include "merge/board_transaction.h"
#include "merge/create_object.h"
#include "merge/saved_products.h"
#include "platform/engine.h"
#include "save/save.h"
#include "tutorials/bust_tutorial.h"
#include "tutorials/merge_tutorial.h"
#include "merge/allert_show_button.h"

namespace {

std::size_t at(AnimalKind k) {
    return static_cast<std::size_t>(index_of(k));
}

}  // namespace

int& MergeUI::res_count(AnimalKind kind) {
    return this->*res_count_fields[at(kind)];
}

engine::Ref<engine::ui::Text>& MergeUI::res_text(AnimalKind kind) {
    return this->*res_text_fields[at(kind)];
}

int MergeUI::total_count() {
    int sum = 0;
    for (AnimalKind k : kAllKinds) sum += res_count(k);
    return sum;
}

void MergeUI::on_enable() {
    CheckRessourcesCout();
    // A damaged board file was mended while loading: write the mended board and counts at once.
    if (_createObject && _createObject->needsSave && _createObject->read_only().empty()) CommitBoard();
}

void MergeUI::CheckRessourcesCout() {
    for (AnimalKind k : kinds_in_order(&KindRow::products_load_place)) res_count(k) = saved_products(k);
    DisplayRessources();
}

void MergeUI::DisplayRessources() {
    for (AnimalKind k : kAllKinds)
        if (auto& text = res_text(k)) text->text = std::to_string(res_count(k));
    CheckActiveRessources();
}

void MergeUI::CheckActiveRessources() {
    if (total_count() > 0) return;
    if (_container && _container->AlertImage) _container->AlertImage->ShowAlertImage(false);
    // Every product is on the board: the walkthrough moves on to the merge.
    if (Merge_tutorial && Merge_tutorial->active_self() && Merge_Tutorial::_instanse)
        Merge_Tutorial::_instanse->SwitchAnimation();
}

void MergeUI::ClickButton(int value) {
    if (value >= 1 && value <= kKindCount) {
        int& counter = res_count(kAllKinds[static_cast<std::size_t>(value - 1)]);
        if (counter > 0 && _createObject && _createObject->CreateObjectInPanel(value)) --counter;
    }
    DisplayRessources();
}

bool MergeUI::CommitBoard() {
    if (!_createObject) return false;
    if (!_createObject->read_only().empty()) {
        // Nothing is written any more. A board that has changed nothing since can close; one whose
        // changes could not be written stays open, so they are not taken for saved.
        saved = !_createObject->unsaved_changes();
        engine().storage.set_pending("board", !saved);
        return saved;
    }
    std::array<int, kKindCount> products{};
    for (AnimalKind k : kAllKinds) products[at(k)] = res_count(k);
    int gold = Game_controller::gold;
    saved = BoardTransaction::Commit(engine(), *_createObject, gold, products);
    engine().storage.set_pending("board", !saved);
    if (!saved) return false;
    _createObject->needsSave = false;
    // The saved copy and the controller follow what has reached the disk.
    for (AnimalKind k : kinds_in_order(&KindRow::products_load_place)) set_saved_products(k, res_count(k));
    Save::Save_Gold(gold);
    if (_gameController) _gameController->CheckSave();
    return true;
}

void MergeUI::CloseMergePanel() {
    if (!CommitBoard()) return;
    if (_gameController && _gameController->first_days().guides(FirstDays::Guide::ShopAfterMerge) &&
        Bust_tutorial::_instance)
        Bust_tutorial::_instance->StarTutorBUST();
    if (_gameController) {
        _gameController->CheckSave();
        _gameController->SaveAll();
    }
    if (Merge_tutorial && Merge_tutorial->active_self() && Merge_Tutorial::_instanse)
        Merge_Tutorial::_instanse->CloseTutorial();
}

void MergeUI::ClosePanel() {
    CloseMergePanel();
    if (saved) object().set_active(false);
}
