// The farm's commands: the actions that change the saved progress of the farm.
//
// What it holds: references to the farm's state (core/farm_state.h) and its event hub
// (core/events.h); nothing of its own.
// Who owns it: the game controller, next to the state and the hub it works on.
// How to use it: call a command for a player action (buy a paddock, an animal, a booster; take a
// grant). Each command checks what the action may do, changes the state, commits the action's one
// transaction to the store (the progress and the action's own keys in one batch, through the key
// table, save/saved_keys.h) and then publishes what changed. The caller plays the sounds and shows
// the screens from the result. `commit` alone writes the progress as it stands, for the moments
// that save without a command of their own (a day's end, a walkthrough's page).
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

class FarmCommands {
  public:
    using Batch = std::vector<std::pair<std::string, int>>;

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

  private:
    void pay(int price);

    FarmState& farm_;
    FarmEvents& events_;
};
