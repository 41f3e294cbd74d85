#include "merge/board_transaction.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "merge/create_object.h"
#include "merge/file_handler.h"
#include "platform/engine.h"
#include "platform/files.h"

bool BoardTransaction::Commit(engine::Engine& engine, CreateObject& board, int gold,
                              const std::array<int, kKindCount>& products) {
    engine::Log& log = engine.log();
    std::string pending;
    try {
        pending = FileHandler::GetPath(kPendingFile);
        std::string target = FileHandler::GetPath(CreateObject::filename);
        board.CollectEntries();
        log.write(target);
        FileHandler::WriteFile(pending, JsonHelper::ToJson(board.entries, true));
        // The mark below says the pending board exists: it must not last where the board does not.
        engine::persist_files();
    } catch (const std::exception& e) {
        log.warn(std::string("merge board: the board could not be saved (") + e.what() +
                 "); it is kept open");
        return false;
    }

    std::vector<std::pair<std::string, int>> batch = {{"Gold", gold}};
    for (AnimalKind k : kAllKinds)
        batch.emplace_back(std::string(kind_name(k)) + "_res",
                           products[static_cast<std::size_t>(index_of(k))]);
    batch.emplace_back(kPendingKey, 1);
    engine.prefs().set_ints(batch);
    if (engine.prefs().write_pending()) {
        // The store keeps the values and retries them; until they are on the disk the action has not
        // happened there. The pending board stays: if a retry lands the mark before a kill, the next
        // start finishes the action with it; if not, it drops it.
        log.warn("merge board: the progress could not be saved yet; the board is kept open");
        return false;
    }

    try {
        engine::move_file_atomic(pending, FileHandler::GetPath(CreateObject::filename));
        // Clearing the mark before the move lasts would leave the old board with the new gold.
        engine::persist_files();
    } catch (const std::exception& e) {
        // The action has happened; the next start moves the pending board into place.
        log.warn(std::string("merge board: ") + e.what() + "; the next start finishes the save");
        return true;
    }
    engine.prefs().set_int(kPendingKey, 0);
    return true;
}

std::string BoardTransaction::Recover(engine::Engine& engine) {
    engine::PreferenceStore& prefs = engine.prefs();
    bool happened = prefs.get_int(kPendingKey, 0) == 1;
    std::string pending = FileHandler::GetPath(kPendingFile);
    std::string source = CreateObject::filename;
    if (engine::file_exists(pending)) {
        if (happened) {
            try {
                engine::move_file_atomic(pending, FileHandler::GetPath(CreateObject::filename));
                engine.log().warn("merge board: finished the save that was under way when the game stopped");
            } catch (const std::exception& e) {
                engine.log().warn(std::string("merge board: ") + e.what() + "; the board is read from " +
                                  pending);
                return kPendingFile;  // the mark stays, so the next start tries again
            }
            try {
                engine::persist_files();
            } catch (const std::exception& e) {
                // The board is in place for this run; the stored one is not yet, so the mark stays
                // and the next start finishes the move again.
                engine.log().warn(std::string("merge board: ") + e.what() +
                                  "; the next start finishes the save");
                return source;
            }
        } else {
            std::error_code ec;
            std::filesystem::remove(pending, ec);
            engine.log().warn("merge board: dropped a save that had not happened when the game stopped");
        }
    }
    if (prefs.has_key(kPendingKey) && prefs.get_int(kPendingKey, 0) != 0) prefs.set_int(kPendingKey, 0);
    return source;
}
