/*
 * Applies the farm's purchases, grants, day ends and board saves to the state in memory, then
 * writes that state out and tells listeners. Gold is the static `FarmState::gold`, while counts,
 * products and boosters live in `farm_`. Purchases, grants and day ends save through `commit`.
 * Board operations go through `write_board`, which sends gold and products along with the board's
 * own write. Events are published after the write, so a listener sees state that has already been
 * handed to the save.
 */
#include "save/farm_commands.h"

#include <limits>

#include "platform/math.h"
#include "save/save.h"

namespace farm {

// The whole state is copied into `Save` before `SaveStats`, which also receives `with`: entries
// that have no field in `farm_`, such as a bought paddock.
void FarmCommands::commit(const Batch& with) {
    for (AnimalKind k : kAllKinds) {
        Save::count_of(k) = farm_.count[kind_index(k)];
        Save::res_of(k) = farm_.res[kind_index(k)];
    }
    Save::Save_Feed_bust(farm_.feed_boosters);
    Save::Save_Time_bust(farm_.time_boosters);
    Save::Save_Day(farm_.day);
    Save::Save_Gold(FarmState::gold);
    Save::SaveStats(with);
    ++farm_.saves;
}

// Makes no check of its own: callers compare gold with the price first, or the balance would go
// negative.
void FarmCommands::pay(int price) {
    FarmState::gold -= price;
}

FarmCommands::Purchase FarmCommands::buy_paddock(AnimalKind kind, int price) {
    if (FarmState::gold < price) {
        commit();
        return Purchase::NoGold;
    }
    pay(price);
    commit({saved_keys::entry(saved_keys::Kind_paddock, kind, 1)});
    events_.publish(GoldChanged{FarmState::gold});
    events_.publish(KindBought{kind});
    return Purchase::Bought;
}

FarmCommands::Purchase FarmCommands::buy_animal(AnimalKind kind, int price, int most) {
    int& owned = farm_.count[kind_index(kind)];
    // A full paddock wins over missing gold: with 5 owned, `most` 5 and no gold, the answer is
    // Full.
    Purchase result = owned >= most             ? Purchase::Full
                      : FarmState::gold < price ? Purchase::NoGold
                                                : Purchase::Bought;
    if (result == Purchase::Bought) {
        owned += 1;
        pay(price);
    }
    // Refusals are committed too, with nothing changed; only the events depend on a sale.
    commit();
    if (result == Purchase::Bought) {
        events_.publish(GoldChanged{FarmState::gold});
        events_.publish(AnimalBought{kind, owned});
    }
    return result;
}

FarmCommands::Purchase FarmCommands::buy_booster(Booster booster, int pack, int price) {
    int& stock = booster == Booster::Feed ? farm_.feed_boosters : farm_.time_boosters;
    // A stock that cannot take another pack is full: nothing is sold, and no gold taken.
    if (stock > std::numeric_limits<int>::max() - pack) return Purchase::Full;
    if (FarmState::gold < price) return Purchase::NoGold;
    stock += pack;
    pay(price);
    commit();
    events_.publish(GoldChanged{FarmState::gold});
    events_.publish(BoosterBought{booster, stock});
    return Purchase::Bought;
}

// The new gold and the counter's value `taken` go to one commit, so the grant and its record are
// saved together.
void FarmCommands::grant(int value, const saved_keys::Key& counter, int taken) {
    FarmState::gold = engine::saturating_add(FarmState::gold, value);
    commit({saved_keys::entry(counter, taken)});
    events_.publish(GoldChanged{FarmState::gold});
}

void FarmCommands::end_day() {
    for (AnimalKind k : kAllKinds) {
        int& waiting = farm_.res[kind_index(k)];
        // Each animal adds one product: 3 waiting and 4 animals make 7, held at the top of the
        // range instead of wrapping.
        waiting = engine::saturating_add(waiting, farm_.count[kind_index(k)]);
    }
    commit();
    events_.publish(ProductsMade{farm_.count});
}

BoardFiles::Written FarmCommands::write_board(const PerKind<int>& products, BoardFiles& board) {
    Batch progress = {saved_keys::entry(saved_keys::Gold, FarmState::gold)};
    for (AnimalKind k : kAllKinds)
        progress.push_back(saved_keys::entry(saved_keys::Kind_res, k, products[kind_index(k)]));
    const BoardFiles::Written written = board.write(progress);
    // On any other result `farm_.res` keeps its old products, so a later `commit` does not save
    // products from a board that was not saved.
    if (written == BoardFiles::Written::Saved) {
        // The products beside the board are the farm's products now, in the saved copy too.
        farm_.res = products;
        for (AnimalKind k : kAllKinds) Save::res_of(k) = products[kind_index(k)];
        Save::Save_Gold(FarmState::gold);
    }
    return written;
}

bool FarmCommands::save_board(const PerKind<int>& products, BoardFiles& board) {
    const BoardFiles::Written written = write_board(products, board);
    if (written == BoardFiles::Written::Saved) events_.publish(BoardSaved{});
    // True means anything but Kept, yet BoardSaved is published for Saved alone.
    return written != BoardFiles::Written::Kept;
}

bool FarmCommands::sell(int price, const PerKind<int>& products, BoardFiles& board) {
    // The object is gone from the board already: the gold is the player's whether or not the
    // write reaches the disk now, and the next close writes both again.
    FarmState::gold = engine::saturating_add(FarmState::gold, price);
    // Must follow the gold's increase, because `write_board` reads the balance into its batch.
    const bool saved = save_board(products, board);
    events_.publish(GoldChanged{FarmState::gold});
    events_.publish(ProductSold{price});
    return saved;
}

bool FarmCommands::close_board(const PerKind<int>& products, BoardFiles& board) {
    // Kept ends the close here, with no event and no commit.
    if (write_board(products, board) == BoardFiles::Written::Kept) return false;
    events_.publish(BoardSaved{});
    commit();
    events_.publish(BoardClosed{});
    return true;
}

}  // namespace farm
