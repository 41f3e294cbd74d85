// What the game knows about saving in this run: whether it can save at all, and which stores have
// a write that failed and waits to be retried. The game shows the player a notice from it; the
// stores themselves report here, so the notice needs to know nothing of them.
#pragma once

#include <set>
#include <string>

namespace engine {

class StorageHealth {
public:
    /// Marks that `store` ("preferences", "board", ...) has a write waiting for a retry (true) or
    /// that everything it holds has reached the disk (false).
    void set_pending(const std::string& store, bool pending) {
        if (pending)
            pending_.insert(store);
        else
            pending_.erase(store);
    }
    /// Whether any store has a write waiting.
    bool any_pending() const { return !pending_.empty(); }
    /// Whether `store` has a write waiting.
    bool pending(const std::string& store) const { return pending_.count(store) > 0; }

    /// Set when this run cannot save at all (a read-only store, or one held by another game):
    /// the reason for the player, as the text table's id (or in words, where the table has none).
    /// Empty when saving works.
    std::string cannot_save;
    /// Set when the merge board cannot be written this run (it is shown read-only): what to tell
    /// the player, as the text table's id. Empty while it can.
    std::string board_read_only;

private:
    std::set<std::string> pending_;
};

}  // namespace engine
