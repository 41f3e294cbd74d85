// One player action on the merge board that changes both the board file and the preference store
// (a sale, closing the panel): after a kill at any moment the game finds either everything as it was
// before the action or everything as it is after it.
//
// No single write covers a file and the store, so the action goes in three steps:
//   1. the new board is written whole to "SavedObjects.pending" (the board file is untouched);
//   2. one transaction of the store writes the gold, the eight product counts and the mark
//      "MergeBoardPending" = 1: this is the moment the action happens;
//   3. the pending file replaces the board file, and the mark is cleared.
// On the next start, before the board is read, `Recover` finishes an action whose mark is set (the
// pending file replaces the board file) and drops the pending file of one whose mark never reached the
// store.
#pragma once

#include <array>
#include <string>

#include "game/kinds.h"

namespace engine {
class Engine;
}
class CreateObject;

class BoardTransaction {
  public:
    static constexpr const char* kPendingFile = "SavedObjects.pending";
    static constexpr const char* kPendingKey = "MergeBoardPending";

    /// Writes the board as it stands, the gold and the product counts (kind order) as one action.
    /// False when it has not reached the disk (the board could not be written, or the store keeps
    /// its values waiting for a retry): the disk still holds the state before it, and the caller
    /// tries again later.
    static bool Commit(engine::Engine& engine, CreateObject& board, int gold,
                       const std::array<int, kKindCount>& products);

    /// Finishes or drops an action a kill interrupted. Returns the name of the file in the data
    /// folder that holds the board now (the board file, unless the pending file could not be moved).
    static std::string Recover(engine::Engine& engine);
};
