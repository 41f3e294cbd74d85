#include "merge/merge_ui.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "merge/board_transaction.h"
#include "merge/create_object.h"
#include "merge/saved_products.h"
#include "platform/engine.h"
#include "save/farm_core.h"

namespace farm {

namespace {

// Index shared by kCounts, kTexts and the products array, so all of them must follow the order of
// index_of.
std::size_t at(AnimalKind k) {
    return static_cast<std::size_t>(index_of(k));
}

/// The panel's board as the farm's board commands write it: through the board's transaction, or
/// not at all while the board is read-only. Whether it reached the disk is the panel's `saved`.
class PanelBoard final : public BoardFiles {
  public:
    explicit PanelBoard(MergeUI& panel) : panel_(panel), board_(*panel._createObject) {}

    Written write(const Batch& progress) override {
        engine::Engine& engine = panel_.engine();
        Written written = Written::Kept;
        if (!board_.read_only().empty()) {
            // Nothing is written any more. A board that has changed nothing since can close; one
            // whose changes could not be written stays open, so they are not taken for saved.
            written = board_.unsaved_changes() ? Written::Kept : Written::Unchanged;
        } else if (BoardTransaction::Commit(engine, board_, progress)) {
            written = Written::Saved;
        }
        panel_.saved = written != Written::Kept;
        engine.storage.set_pending("board", !panel_.saved);
        if (written == Written::Saved) board_.needsSave = false;
        return written;
    }

  private:
    MergeUI& panel_;
    CreateObject& board_;
};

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
    // The merge button's badge hears it and hides.
    if (total_count() <= 0 && core) core->events.publish(ProductsAllPlaced{});
}

void MergeUI::ClickButton(int value) {
    if (value >= 1 && value <= kKindCount) {
        // Product numbers start at 1 and the array at 0, so value 3 uses the counter of
        // kAllKinds[2].
        int& counter = res_count(kAllKinds[static_cast<std::size_t>(value - 1)]);
        // The order of the tests matters: an empty counter never creates an object, and the
        // counter drops only after the board took the object, so a refused placement costs
        // nothing.
        if (counter > 0 && _createObject && _createObject->CreateObjectInPanel(value)) --counter;
    }
    DisplayRessources();
}

bool MergeUI::board_action(const BoardAction& action) {
    if (!_createObject || !core) return false;
    PerKind<int> products{};
    for (AnimalKind k : kAllKinds) products[at(k)] = res_count(k);
    PanelBoard board(*this);
    return action(core->commands, products, board);
}

bool MergeUI::CommitBoard() {
    return board_action([](FarmCommands& commands, const PerKind<int>& products, BoardFiles& board) {
        return commands.save_board(products, board);
    });
}

void MergeUI::Sell(int price) {
    board_action([price](FarmCommands& commands, const PerKind<int>& products, BoardFiles& board) {
        return commands.sell(price, products, board);
    });
}

void MergeUI::CloseMergePanel() {
    board_action([](FarmCommands& commands, const PerKind<int>& products, BoardFiles& board) {
        return commands.close_board(products, board);
    });
}

void MergeUI::ClosePanel() {
    CloseMergePanel();
    // CloseMergePanel returns nothing; `saved` carries the result of the commit over to here.
    if (saved) object().set_active(false);
}

}  // namespace farm
