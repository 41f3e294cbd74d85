// The products panel: the eight product buttons with the counts of products waiting, the board,
// the sell control and the close control.
//
// The counters are the panel's working copy of the saved product counts. They are loaded every
// time the panel is shown, however it is shown, and written back, together with the board, the gold
// and nothing less, as one action when it closes (and when something is sold). When that write
// fails the panel stays open with everything on it, the player is told, and the next close tries
// again: a product is never both on the board and among the counts, nor in neither. While the
// board is read-only (its file cannot be written this run) nothing is placed and a close writes
// nothing.
//
// The scene's author hands over the farm's core (`core`): the panel's writes are the farm's board
// commands (a sale, a close), and it tells the farm when every product is on the board.
#pragma once

#include <functional>

#include "core/kinds.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

class BoardFiles;
class CreateObject;
class FarmCommands;
struct FarmCore;

class MergeUI : public engine::Component {
  public:
    template <class T>
    using Ref = engine::Ref<T>;

    Ref<CreateObject> _createObject;
    /// The farm: the board's writes go through its commands.
    FarmCore* core = nullptr;
    Ref<engine::ui::Text> Goose_res_text, Goat_res_text, Ostrich_res_text, Pig_res_text, Cow_res_text,
        Horse_res_text, Sheep_res_text, Chicken_res_text;
    int Goose_res_count = 0, Goat_res_count = 0, Ostrich_res_count = 0, Pig_res_count = 0, Cow_res_count = 0,
        Horse_res_count = 0, Sheep_res_count = 0, Chicken_res_count = 0;

    /// Whether everything the panel shows has reached the disk.
    bool saved = true;

    /// Every showing of the panel loads the counts first.
    void on_enable() override;

    /// Loads the counters from the saved progress and shows them.
    void CheckRessourcesCout();
    /// A product button (`value` its product number, 1 to 8): places one product on the board.
    void ClickButton(int value);
    /// Writes the board, the counts and the gold as one action; on a failure, nothing is written
    /// and the panel is to stay open.
    void CloseMergePanel();
    /// The close control: closes the panel and hides it once everything is saved.
    void ClosePanel();

    void DisplayRessources();
    void CheckActiveRessources();

    /// The one recoverable write of the board, the counters and the gold; true when it happened.
    bool CommitBoard();
    /// A board object of price `price` was dropped on the sell control (and is gone from the
    /// board): the sale, written with the board as it now stands.
    void Sell(int price);

    /// The counter and the text of a kind.
    int& res_count(AnimalKind kind);
    Ref<engine::ui::Text>& res_text(AnimalKind kind);
    int total_count();
    /// The counters and texts above, by kind.
    static const std::array<int MergeUI::*, kKindCount> res_count_fields;
    static const std::array<engine::Ref<engine::ui::Text> MergeUI::*, kKindCount> res_text_fields;

  private:
    /// One of the farm's board commands, given the counts and the board to write.
    using BoardAction = std::function<bool(FarmCommands&, const PerKind<int>&, BoardFiles&)>;
    /// Runs `action` on the panel's counts and board; false when the panel has no board or farm.
    bool board_action(const BoardAction& action);
};

inline constexpr std::array<int MergeUI::*, kKindCount> MergeUI::res_count_fields = {
    &MergeUI::Goose_res_count, &MergeUI::Goat_res_count,   &MergeUI::Ostrich_res_count,
    &MergeUI::Pig_res_count,   &MergeUI::Cow_res_count,    &MergeUI::Horse_res_count,
    &MergeUI::Sheep_res_count, &MergeUI::Chicken_res_count};

inline constexpr std::array<engine::Ref<engine::ui::Text> MergeUI::*, kKindCount> MergeUI::res_text_fields = {
    &MergeUI::Goose_res_text, &MergeUI::Goat_res_text,   &MergeUI::Ostrich_res_text,
    &MergeUI::Pig_res_text,   &MergeUI::Cow_res_text,    &MergeUI::Horse_res_text,
    &MergeUI::Sheep_res_text, &MergeUI::Chicken_res_text};

static_assert(every_field_named(MergeUI::res_count_fields));
static_assert(every_field_named(MergeUI::res_text_fields));

}  // namespace farm
