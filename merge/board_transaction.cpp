#include "merge/board_transaction.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "merge/create_object.h"
#include "merge/file_handler.h"
#include "platform/engine.h"
#include "platform/files.h"

namespace farm {

namespace {

namespace fs = std::filesystem;

void remove_quietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

bool present(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

/// What the pending board beside the board file is, given the mark in the store.
enum class Leftover { none, happened, never_happened };

Leftover leftover(int mark) {
    if (!present(FileHandler::GetPath(BoardTransaction::kPendingFile))) return Leftover::none;
    if (!present(FileHandler::GetPath(BoardTransaction::kNumberFile)))
        return mark == BoardTransaction::kUnnumberedMark ? Leftover::happened : Leftover::never_happened;
    std::optional<int> number = BoardTransaction::PendingNumber();
    return number && *number == mark ? Leftover::happened : Leftover::never_happened;
}

/// Puts the pending board in the board file's place, lastingly. Throws when it cannot.
void finish_pending() {
    engine::move_file_atomic(FileHandler::GetPath(BoardTransaction::kPendingFile),
                             FileHandler::GetPath(CreateObject::filename));
    // The number file and the mark may go only once the board they speak for is the board file.
    engine::persist_files();
    remove_quietly(FileHandler::GetPath(BoardTransaction::kNumberFile));
}

void drop_pending() {
    remove_quietly(FileHandler::GetPath(BoardTransaction::kPendingFile));
    remove_quietly(FileHandler::GetPath(BoardTransaction::kNumberFile));
}

std::string read_only_reason(const std::exception& e) {
    return std::string("the board could not be put in place (") + e.what() + ")";
}

}  // namespace

std::optional<int> BoardTransaction::PendingNumber() {
    std::string text;
    try {
        text = FileHandler::ReadFile(FileHandler::GetPath(kNumberFile));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    int number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || end != text.data() + text.size() || number <= kUnnumberedMark)
        return std::nullopt;
    return number;
}

bool BoardTransaction::Commit(engine::Engine& engine, CreateObject& board,
                              const std::vector<std::pair<std::string, int>>& progress) {
    engine::Log& log = engine.log();
    engine::PreferenceStore& prefs = engine.prefs();
    if (!board.read_only().empty()) return false;
    try {
        // An earlier action whose store write still waits has not happened on the disk: nothing
        // may build on it until it has.
        if (prefs.write_pending() && !prefs.flush()) {
            log.warn("merge board: an earlier save still waits to reach the disk; the board is kept open");
            return false;
        }
        int mark = saved_keys::read(prefs, saved_keys::MergeBoardPending);
        switch (leftover(mark)) {
            case Leftover::happened:
                // Its gold and counts are in the store already: its board must take its place.
                try {
                    finish_pending();
                    log.warn("merge board: finished an earlier save before this one");
                } catch (const std::exception& e) {
                    board.SetReadOnly(read_only_reason(e), /*changed=*/true);
                    return false;
                }
                break;
            case Leftover::never_happened:
                drop_pending();
                break;
            case Leftover::none:
                remove_quietly(FileHandler::GetPath(kNumberFile));
                break;
        }

        // A number the mark in the store does not hold, so that a pending board never passes for
        // an earlier action's.
        int number = mark > kUnnumberedMark && mark < std::numeric_limits<int>::max() ? mark + 1 : 2;
        std::string pending = FileHandler::GetPath(kPendingFile);
        board.CollectEntries();
        log.write(FileHandler::GetPath(CreateObject::filename));
        // The number first: a pending board without it could pass for one of the older builds'.
        FileHandler::WriteFile(FileHandler::GetPath(kNumberFile), std::to_string(number));
        FileHandler::WriteFile(pending, JsonHelper::ToJson(board.entries, true));
        // The mark below says the pending board exists: it must not last where the board does not.
        engine::persist_files();

        std::vector<std::pair<std::string, int>> batch = progress;
        batch.push_back(saved_keys::entry(saved_keys::MergeBoardPending, number));
        prefs.set_ints(batch);
    } catch (const std::exception& e) {
        log.warn(std::string("merge board: the board could not be saved (") + e.what() +
                 "); it is kept open");
        return false;
    }
    if (prefs.write_pending()) {
        // The store keeps the values and retries them; until they are on the disk the action has not
        // happened there. The pending board stays: if a retry lands the mark, the next action or
        // start finishes it; if not, it is dropped.
        log.warn("merge board: the progress could not be saved yet; the board is kept open");
        return false;
    }

    try {
        finish_pending();
    } catch (const std::exception& e) {
        // The action has happened; the next start moves the pending board into place. Until then
        // no other action may start, since it would have to finish this one first.
        log.warn(std::string("merge board: ") + e.what() + "; the next start finishes the save");
        board.SetReadOnly(read_only_reason(e), /*changed=*/false);
        return true;
    }
    saved_keys::write(prefs, saved_keys::MergeBoardPending, 0);
    return true;
}

BoardTransaction::Recovery BoardTransaction::Recover(engine::Engine& engine) {
    engine::PreferenceStore& prefs = engine.prefs();
    engine::Log& log = engine.log();
    Recovery found{CreateObject::filename, ""};
    switch (leftover(saved_keys::read(prefs, saved_keys::MergeBoardPending))) {
        case Leftover::happened:
            try {
                finish_pending();
                log.warn("merge board: finished the save that was under way when the game stopped");
            } catch (const std::exception& e) {
                // The board is read from the pending file; the mark stays, so the next start tries
                // again.
                log.warn(std::string("merge board: ") + e.what() + "; the board is read from " +
                         FileHandler::GetPath(kPendingFile));
                if (present(FileHandler::GetPath(kPendingFile))) {
                    found.source = kPendingFile;
                    found.read_only = read_only_reason(e);
                }
                return found;
            }
            break;
        case Leftover::never_happened:
            drop_pending();
            log.warn("merge board: dropped a save that had not happened when the game stopped");
            break;
        case Leftover::none:
            remove_quietly(FileHandler::GetPath(kNumberFile));
            break;
    }
    if (saved_keys::read(prefs, saved_keys::MergeBoardPending) != 0)
        saved_keys::write(prefs, saved_keys::MergeBoardPending, 0);
    return found;
}

}  // namespace farm
