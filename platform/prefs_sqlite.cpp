#include "platform/prefs_sqlite.h"

#include <sqlite3.h>

#include <signal.h>
#include <stdlib.h>

#include <climits>
#include <system_error>

#include "platform/files.h"
#include "platform/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

/// Ways opening can go wrong, each with its own remedy.
enum class Trouble {
    none,
    unreadable,  // not a database, damaged, or a database that is not ours: set it aside
    busy,        // locked by another running game: leave it alone
    read_only,   // readable but not writable (permissions, a read-only disk)
    other,       // cannot open or write at all (permissions, disk, read-only file)
};

Trouble classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return Trouble::none;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Trouble::unreadable;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Trouble::busy;
        case SQLITE_READONLY:
            return Trouble::read_only;
        default:
            return Trouble::other;
    }
}

/// Runs one statement that returns at most a single text value (pragmas), or none.
int exec_value(sqlite3* db, const char* sql, std::string* value = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (value && value->empty()) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *value = text ? reinterpret_cast<const char*>(text) : "";
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int clamp_to_int(sqlite3_int64 v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

struct Attempt {
    sqlite3* db = nullptr;
    Trouble trouble = Trouble::none;
    std::string reason;
    std::map<std::string, int> values;
};

/// Opens `file`, takes the game's exclusive hold on it, checks it and loads its rows.
Attempt try_open(const fs::path& file, int busy_timeout_ms, bool pretend_read_only) {
    Attempt a;
    auto give_up = [&](int rc, Trouble trouble, std::string reason) {
        if (a.db) {
            if (reason.empty()) reason = sqlite3_errmsg(a.db);
            sqlite3_close_v2(a.db);
            a.db = nullptr;
        }
        if (reason.empty()) reason = sqlite3_errstr(rc);
        a.trouble = trouble;
        a.reason = std::move(reason);
        return a;
    };
    auto check = [&](int rc) { return classify(rc) == Trouble::none; };

    int rc = sqlite3_open_v2(file.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return give_up(rc, Trouble::other, "");
    sqlite3_extended_result_codes(a.db, 1);
    sqlite3_busy_timeout(a.db, busy_timeout_ms);
    if (pretend_read_only || sqlite3_db_readonly(a.db, "main") == 1)
        return give_up(SQLITE_READONLY, Trouble::read_only, "the file is read-only");

    // Exclusive locking: once taken, the lock is held until the store closes, so a second game on
    // the same folder is turned away instead of sharing the file.
    if (rc = exec(a.db, "PRAGMA locking_mode=EXCLUSIVE"); !check(rc)) return give_up(rc, classify(rc), "");

    // Look at the file before changing anything in it: a damaged file must not be rewritten.
    if (rc = exec(a.db, "BEGIN EXCLUSIVE"); !check(rc)) return give_up(rc, classify(rc), "");
    std::string verdict;
    if (rc = exec_value(a.db, "PRAGMA quick_check", &verdict); !check(rc))
        return give_up(rc, classify(rc), "");
    if (verdict != "ok")
        return give_up(SQLITE_CORRUPT, Trouble::unreadable, "the database is damaged: " + verdict);

    std::string has_table;
    rc = exec_value(a.db, "SELECT name FROM sqlite_schema WHERE type='table' AND name='prefs'", &has_table);
    if (!check(rc)) return give_up(rc, classify(rc), "");
    if (has_table.empty()) {
        rc = exec(a.db,
                  "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
        if (!check(rc)) return give_up(rc, classify(rc), "");
    }

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(a.db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    // A "prefs" table of another shape means this database belongs to something else.
    if (rc != SQLITE_OK)
        return give_up(rc, classify(rc) == Trouble::busy ? Trouble::busy : Trouble::unreadable,
                       std::string("not a preference store: ") + sqlite3_errmsg(a.db));
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(stmt, 0);
        int key_size = sqlite3_column_bytes(stmt, 0);
        if (!key) continue;
        a.values[std::string(reinterpret_cast<const char*>(key), static_cast<std::size_t>(key_size))] =
            clamp_to_int(sqlite3_column_int64(stmt, 1));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return give_up(rc, classify(rc), "");
    if (rc = exec(a.db, "COMMIT"); !check(rc)) return give_up(rc, classify(rc), "");

    // Write-ahead log with full synchronisation: each commit is one append plus one flush, and a
    // kill or power cut can only lose a transaction that had not yet returned.
    std::string mode;
    if (rc = exec_value(a.db, "PRAGMA journal_mode=WAL", &mode); !check(rc))
        return give_up(rc, classify(rc), "");
    if (rc = exec(a.db, "PRAGMA synchronous=FULL"); !check(rc)) return give_up(rc, classify(rc), "");
    // Take the lock now rather than at the first write, so a second game learns at once.
    if (rc = exec(a.db, "BEGIN EXCLUSIVE; COMMIT"); !check(rc)) return give_up(rc, classify(rc), "");
    return a;
}

/// Renames `file` and the journal files that belong with it to a free "<name>.unreadable-<time>"
/// name. Returns the new path of the main file, or an error text.
std::string set_aside(const fs::path& file, fs::path& moved_to) {
    std::error_code ec;
    // A name is free only when no journal of an earlier database kept under it is left either.
    fs::path target = unreadable_aside_name(file.string(), [&ec](const std::string& name) {
        return fs::exists(name, ec) || fs::exists(name + "-wal", ec);
    });
    // The journals go with it: a leftover log next to a fresh database would be replayed into it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path companion = file.string() + suffix;
        if (fs::exists(companion, ec)) fs::rename(companion, target.string() + suffix, ec);
    }
    fs::rename(file, target, ec);
    if (ec) return ec.message();
    moved_to = target;
    return "";
}

/// Reads the keys of a store this run may not write (held by another game, or read-only) from a
/// copy of its files in a temporary folder, so that neither the file nor its owner is disturbed.
/// Empty when there is nothing to read or the copy cannot be read.
std::map<std::string, int> read_copy(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return {};
    std::string pattern = (fs::temp_directory_path(ec) / "pasturine-prefs-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return {};
    const fs::path folder = pattern;
    const fs::path copy = folder / file.filename();
    std::map<std::string, int> values;
    bool copied = fs::copy_file(file, copy, ec);
    // The write-ahead log holds the latest commits; without it the copy would be older.
    if (copied && fs::exists(file.string() + "-wal", ec))
        copied = fs::copy_file(file.string() + "-wal", copy.string() + "-wal", ec);
    sqlite3* db = nullptr;
    if (copied && sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const unsigned char* key = sqlite3_column_text(stmt, 0);
                if (!key) continue;
                values[std::string(reinterpret_cast<const char*>(key),
                                   static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)))] =
                    clamp_to_int(sqlite3_column_int64(stmt, 1));
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    fs::remove_all(folder, ec);
    return values;
}

PreferenceStoreOpening in_memory(PreferenceStoreOpening opening, PreferenceStoreStatus status,
                                 std::string message, std::map<std::string, int> values = {}) {
    opening.store = std::make_unique<MemoryPreferenceStore>(std::move(values));
    opening.status = status;
    opening.message = std::move(message);
    return opening;
}

}  // namespace

// ------------------------------------------------------------------------------------------------

SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* db, fs::path file, std::map<std::string, int> values,
                                             int kill_before_commit)
    : db_(db), file_(std::move(file)), values_(std::move(values)), kill_before_commit_(kill_before_commit) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    sqlite3_close_v2(db_);
}

bool SqlitePreferenceStore::has_key(const std::string& key) const {
    return values_.count(key) > 0;
}

int SqlitePreferenceStore::get_int(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

std::map<std::string, int> SqlitePreferenceStore::all() const {
    return values_;
}

void SqlitePreferenceStore::set_int(const std::string& key, int value) {
    set_ints({{key, value}});
}

void SqlitePreferenceStore::set_ints(const std::vector<std::pair<std::string, int>>& values) {
    if (values.empty()) return;
    for (const auto& [key, value] : values) {
        values_[key] = value;
        pending_[key] = value;
    }
    write_pending_values();
}

void SqlitePreferenceStore::delete_all() {
    values_.clear();
    pending_.clear();
    clear_pending_ = true;
    write_pending_values();
}

bool SqlitePreferenceStore::flush() {
    return !write_pending() || write_pending_values();
}

void SqlitePreferenceStore::set_page_limit(int max_pages) {
    // SQLite never lowers the cap below the pages in use, and 0 would read the cap back.
    std::string sql = "PRAGMA max_page_count=" + std::to_string(max_pages > 0 ? max_pages : 1073741823);
    exec(db_, sql.c_str());
}

bool SqlitePreferenceStore::write_pending_values() {
    sqlite3_stmt* stmt = nullptr;
    int rc = exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && clear_pending_) rc = exec(db_, "DELETE FROM prefs");
    if (rc == SQLITE_OK && !pending_.empty())
        rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &stmt,
                                nullptr);
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
        sqlite3_bind_text(stmt, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 2, it->second);
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) rc = sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK && fail_commit_ > 0 && ++attempts_ == fail_commit_) rc = SQLITE_FULL;
    if (rc == SQLITE_OK) {
        if (kill_before_commit_ > 0 && ++commits_ == kill_before_commit_) raise(SIGKILL);
        rc = exec(db_, "COMMIT");
    }
    if (rc == SQLITE_OK) {
        pending_.clear();
        clear_pending_ = false;
        if (failing_) Log::instance().warn("preferences: " + file_.string() + " is written again");
        failing_ = false;
        return true;
    }
    // Said once per run of failures: the game retries at every write, and a full disk would
    // otherwise fill the log too.
    if (!failing_) warn_write_failure("could not save to");
    failing_ = true;
    exec(db_, "ROLLBACK");
    return false;
}

void SqlitePreferenceStore::warn_write_failure(const std::string& what) {
    Log::instance().warn("preferences: " + what + " " + file_.string() + ": " + sqlite3_errmsg(db_) +
                         " (the values are kept and written again with the next save)");
}

// ------------------------------------------------------------------------------------------------

PreferenceStoreOpening open_preference_store(const fs::path& data_folder,
                                             const PreferenceStoreOptions& options) {
    PreferenceStoreOpening opening;
    opening.file = data_folder / options.file_name;
    const std::string name = opening.file.string();
    auto finish = [&](PreferenceStoreOpening result) {
        if (!result.message.empty()) Log::instance().warn(result.message);
        return result;
    };

    // A folder that refuses writes is left as it is: opening the file for writing there could
    // still create it, or its journals.
    Attempt a;
    if (options.folder_read_only) {
        a.trouble = Trouble::read_only;
        a.reason = "the data folder is read-only";
    } else {
        a = try_open(opening.file, options.busy_timeout_ms, options.pretend_file_read_only);
    }
    std::string aside_note;  // what happened to an unreadable file, if there was one
    if (a.trouble == Trouble::unreadable) {
        std::string error = set_aside(opening.file, opening.moved_to);
        if (!error.empty()) {
            PreferenceStoreOpening stuck =
                in_memory(std::move(opening), PreferenceStoreStatus::failed,
                          "preferences: " + name + " is unreadable (" + a.reason + ") and could not be moved aside (" +
                              error + "); this run starts with default settings and saves nothing");
            stuck.player_notice = "Progress cannot be saved here: the save file is damaged and cannot be replaced";
            return finish(std::move(stuck));
        }
        aside_note = "preferences: " + name + " is unreadable (" + a.reason + "); it was kept as " +
                     opening.moved_to.string();
        a = try_open(opening.file, options.busy_timeout_ms, options.pretend_file_read_only);
    }
    const std::string lead = aside_note.empty() ? "preferences: " : aside_note + "; ";

    switch (a.trouble) {
        case Trouble::none: {
            auto* store =
                new SqlitePreferenceStore(a.db, opening.file, std::move(a.values), options.kill_before_commit);
            store->fail_commit_ = options.fail_commit;
            opening.store.reset(store);
            if (!aside_note.empty()) {
                opening.status = PreferenceStoreStatus::set_aside;
                opening.message = aside_note + " and a new store starts with default settings";
            }
            return finish(std::move(opening));
        }
        case Trouble::busy: {
            std::map<std::string, int> values = read_copy(opening.file);
            PreferenceStoreOpening held =
                in_memory(std::move(opening), PreferenceStoreStatus::in_use,
                          lead + name +
                              " is in use by another running game; this run shows its progress but saves nothing",
                          std::move(values));
            held.player_notice = "Another game has this farm open: progress is not saved";
            return finish(std::move(held));
        }
        case Trouble::unreadable:
        case Trouble::read_only:
        case Trouble::other:
            break;
    }
    // A file that cannot be written may still be read: the player sees the farm as it was saved.
    std::map<std::string, int> values = read_copy(opening.file);
    const bool readable = a.trouble == Trouble::read_only || !values.empty();
    PreferenceStoreOpening result =
        readable ? in_memory(std::move(opening), PreferenceStoreStatus::read_only,
                             lead + "cannot write " + name + " (" + a.reason +
                                 "); this run shows its progress but saves nothing",
                             std::move(values))
                 : in_memory(std::move(opening), PreferenceStoreStatus::failed,
                             lead + "cannot open " + name + " (" + a.reason +
                                 "); this run keeps its progress in memory only and saves nothing");
    result.player_notice = options.folder_read_only
                               ? "Progress cannot be saved here: the data folder is read-only"
                               : "Progress cannot be saved here: the save file is read-only";
    return finish(std::move(result));
}

}  // namespace engine
