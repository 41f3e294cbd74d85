// One player action on the merge board that changes both the board file and the preference store
// (a sale, closing the panel): after a kill at any moment the game finds either everything as it was
// before the action or everything as it is after it.
//
// No single write covers a file and the store, so the action goes in steps:
//   0. whatever an earlier action left is settled first (see below);
//   1. the action takes a number (2, 3, ...) and writes it to "SavedObjects.pending.number", then
//      the new board whole to "SavedObjects.pending" (the board file is untouched);
//   2. one transaction of the store writes the action's keys (the gold, the eight product counts)
//      and the mark (its key in save/saved_keys.h) = the action's number: this is the moment the
//      action happens;
//   3. the pending file replaces the board file, the number file goes, and the mark is cleared.
//
// A pending board belongs to the action whose number sits beside it, so a mark an earlier action
// left in the store never completes a later one. Older builds wrote the mark 1 and no number file:
// a mark of 1 with a pending board and no number file is such an action, and it has happened.
//
// A pending board whose number matches the mark has happened (its gold and counts are in the store)
// and is always finished, never dropped: by the next action before it writes its own, or by the next
// start before the board is read. Any other pending board never happened and is dropped. When the
// pending board cannot be moved into place (a folder where the board file should be), the board is
// read-only for the rest of the run: the store and the pending board keep the action, and the next
// start tries again.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/kinds.h"
#include "save/saved_keys.h"

namespace engine {
class Engine;
}

namespace farm {

class CreateObject;

class BoardTransaction {
  public:
    static constexpr const char* kPendingFile = "SavedObjects.pending";
    static constexpr const char* kNumberFile = "SavedObjects.pending.number";
    static constexpr const char* kPendingKey = saved_keys::MergeBoardPending.name;
    /// The mark of the builds that wrote no number file.
    static constexpr int kUnnumberedMark = 1;

    /// Writes the board as it stands and `progress` (the action's keys of the store: the gold and
    /// the product counts) as one action, the mark joining `progress` in the store's one
    /// transaction. False when it has not reached the disk (the board could not be written, the
    /// store keeps its values waiting for a retry, or the board is read-only): the disk still holds
    /// the state before it, and the caller tries again later.
    static bool Commit(engine::Engine& engine, CreateObject& board,
                       const std::vector<std::pair<std::string, int>>& progress);

    /// What the start found.
    struct Recovery {
        /// The file in the data folder that holds the board now (the board file, unless the
        /// pending board could not be moved into place).
        std::string source;
        /// Why the board cannot be written this run; empty when it can.
        std::string read_only;
    };
    /// Finishes or drops an action a kill interrupted.
    static Recovery Recover(engine::Engine& engine);

    /// The number written beside the pending board; none when there is no number file or it does
    /// not hold a number of an action.
    static std::optional<int> PendingNumber();
};

}  // namespace farm
