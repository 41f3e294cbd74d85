// The farm's commands: the actions that change the saved progress of the farm.
//
// What it holds: references to the farm's state (core/farm_state.h) and its event hub
// (core/events.h); nothing of its own.
// Who owns it: the game controller, next to the state and the hub it works on.
// How to use it: call a command for a player action (buy a paddock, an animal, a booster; take a
// grant; sell, place or close on the board; end the day). Each command checks what the action may
// do, changes the state, commits the action's one transaction to the store (the progress and the
// action's own keys in one batch, through the key table, save/saved_keys.h) and then publishes what
// changed; the sounds, the effects and the screens follow those events. `commit` alone writes the
// progress as it stands, for the moments that save without a command of their own (the results'
// screen, a walkthrough's page).
//
// The merge board's actions (a sale, a close, the write of a mended board) also write the board's
// own files: the board hands them over as `BoardFiles`, which wraps its file steps around the
// store's one transaction of the action.
//
// One player action is one transaction: a kill can leave neither gold spent on nothing nor a
// purchase that was never paid for.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/events.h"
#include "core/farm_state.h"
#include "core/kinds.h"
#include "save/saved_keys.h"

namespace farm {

/// The merge board's own files, written by the board (merge/) around the store's one transaction
/// of a board action, so that a kill finds the board and the store both before or both after it.
class BoardFiles {
  public:
    using Batch = std::vector<std::pair<std::string, int>>;

    /// How a write of the board came out.
    enum class Written {
        Saved,      // the board and `progress` reached the disk together
        Unchanged,  // nothing was written, and nothing needed to be (a read-only board unchanged)
        Kept,       // not on the disk: the board stays as it is and the next close tries again
    };

    virtual ~BoardFiles() = default;
    /// Writes the board as it stands, with `progress` in the store's one transaction.
    virtual Written write(const Batch& progress) = 0;
};

class FarmCommands {
  public:
    using Batch = BoardFiles::Batch;

    /// What a purchase came to.
    enum class Purchase {
        Bought,
        NoGold,  // the price is more than the gold owned
        Full,    // the kind has its most animals, or the booster's stock cannot take another pack
    };

    FarmCommands(FarmState& farm, FarmEvents& events) : farm_(farm), events_(events) {}

    /// Writes the progress (gold, boosters, day, each kind's count and products) and `with` in one
    /// transaction.
    void commit(const Batch& with = {});

    /// Buys the kind's paddock for `price`; its key is written with the gold that paid for it.
    /// A refused purchase still writes the progress.
    Purchase buy_paddock(AnimalKind kind, int price);
    /// Buys one animal of `kind` for `price`, while fewer than `most` are owned. Every attempt
    /// writes the progress.
    Purchase buy_animal(AnimalKind kind, int price, int most);
    /// Buys a pack of `pack` uses of a booster for `price`. Only a purchase writes anything.
    Purchase buy_booster(Booster booster, int pack, int price);
    /// Grants `value` gold and counts the grant: `counter` (a grant's key of the table) is written
    /// as `taken` with the gold.
    void grant(int value, const saved_keys::Key& counter, int taken);
    /// The day's end as it is shown: every animal the farm owns now (those brought home) makes a
    /// product, added to those waiting (at most the largest int), and the day is written with its
    /// losses, its products and the booster stocks as they stand, in one write, so that a player
    /// who quits at the finish screen keeps the day. Then publishes `ProductsMade`.
    void end_day();

    // The board's actions. `products` are the counts still waiting beside the board; the board's
    // write carries them and the gold, not the rest of the progress, so it does not count as a
    // save (`FarmState::saves` counts the writes of the whole progress). Each returns whether
    // everything is on the disk; when not, the gold and the board stay as the action left them and
    // the next close writes them again.

    /// Writes the board with the products and the gold (a board mended while loading).
    bool save_board(const PerKind<int>& products, BoardFiles& board);
    /// Sells a board object (already gone from the board) for `price` gold.
    bool sell(int price, const PerKind<int>& products, BoardFiles& board);
    /// Closes the board: its write, then the whole progress as it stands (a close counts as a
    /// save), then `BoardClosed`. A board that could not be written stays open: nothing more
    /// happens.
    bool close_board(const PerKind<int>& products, BoardFiles& board);

  private:
    void pay(int price);
    /// The board's write with the products and the gold; the saved copy follows what reached the
    /// disk.
    BoardFiles::Written write_board(const PerKind<int>& products, BoardFiles& board);

    FarmState& farm_;
    FarmEvents& events_;
};

}  // namespace farm
