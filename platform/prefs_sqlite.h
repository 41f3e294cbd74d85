// The preference store on disk: one SQLite database file in the data folder, one row per key.
//
// Durability: every write is committed (and flushed to the disk) before the call returns, and a batch
// of values is one transaction, so a crash or a kill at any moment leaves either all of a batch or
// none of it. The database runs in write-ahead-log mode with full synchronisation.
//
// One running game owns the file: the store holds an exclusive lock on it for as long as it is open,
// so a second game started on the same data folder learns that the file is in use instead of
// interleaving its writes with the first one's.
//
// Reads are served from a copy in memory that is loaded when the store opens and kept in step with
// every write, so reading never touches the disk.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs.h"

struct sqlite3;

namespace engine {

/// How `open_preference_store` went.
enum class PreferenceStoreStatus {
    opened,     ///< the file was opened (or created); progress is saved as usual
    set_aside,  ///< the file was not a readable database; it was renamed and a new one started
    in_use,     ///< another running game holds the file; this run keeps its values in memory only
    failed,     ///< the file could not be opened or created; this run keeps its values in memory only
};

/// Tuning of `open_preference_store`; the defaults suit the game.
struct PreferenceStoreOptions {
    std::string file_name = "prefs.db";  ///< the database's name inside the data folder
    int busy_timeout_ms = 2000;          ///< how long to wait for a game that is just shutting down
};

/// The store the game should use, and what the person running it should be told.
struct PreferenceStoreOpening {
    std::unique_ptr<PreferenceStore> store;  ///< never null: an SQLite store, or a memory one as fallback
    PreferenceStoreStatus status = PreferenceStoreStatus::opened;
    std::string message;         ///< empty when `opened`; otherwise one line naming the file and the reason
    std::filesystem::path file;  ///< the database file
    std::filesystem::path moved_to;  ///< where an unreadable file was put (`set_aside` only)
    /// Whether progress reaches the disk in this run.
    bool persistent() const {
        return status == PreferenceStoreStatus::opened || status == PreferenceStoreStatus::set_aside;
    }
};

/// Opens the preference store in `data_folder`, which must exist.
/// Never throws and never overwrites an unreadable file: a file that is not a database, or a damaged
/// one, is renamed to "<name>.unreadable-<timestamp>" (with its journal files) and a new store starts
/// with defaults; a file locked by another running game is left alone and the store falls back to
/// memory for this run. Any message is also written to the log as a warning (and so to stderr).
///   `data_folder` the persistent data folder
///   `options`     file name and busy timeout
PreferenceStoreOpening open_preference_store(const std::filesystem::path& data_folder,
                                             const PreferenceStoreOptions& options = {});

/// A preference store kept in an SQLite file. Create it through `open_preference_store`.
class SqlitePreferenceStore final : public PreferenceStore {
  public:
    /// Closes the database (the write-ahead log is folded back into the file).
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool has_key(const std::string& key) const override;
    int get_int(const std::string& key, int fallback = 0) const override;
    /// Stores `value` under `key`. A failing write is reported as a warning on stderr; the value is
    /// still kept in memory so this run goes on consistently.
    void set_int(const std::string& key, int value) override;
    /// One transaction: after a crash the file holds all of `values` or none of them.
    void set_ints(const std::vector<std::pair<std::string, int>>& values) override;
    void delete_all() override;
    std::map<std::string, int> all() const override;

    /// The database file.
    const std::filesystem::path& file() const { return file_; }

  private:
    friend PreferenceStoreOpening open_preference_store(const std::filesystem::path&,
                                                        const PreferenceStoreOptions&);
    SqlitePreferenceStore(sqlite3* db, std::filesystem::path file, std::map<std::string, int> values);

    /// Runs `values` as one transaction; false (and a warning) on failure, in which case nothing was written.
    bool write_batch(const std::vector<std::pair<std::string, int>>& values);
    void warn_write_failure(const std::string& what);

    sqlite3* db_;  // owned
    std::filesystem::path file_;
    std::map<std::string, int> values_;
};

}  // namespace engine
