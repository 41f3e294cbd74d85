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
#include <string>

#include "platform/prefs.h"

struct sqlite3;

namespace engine {

/// Tuning of `open_preference_store`; the defaults suit the game.
struct PreferenceStoreOptions {
    std::string file_name = "prefs.db";  ///< the database's name inside the data folder
    int busy_timeout_ms = 2000;          ///< how long to wait for a game that is just shutting down
    /// Fault injection for the crash tests: the process kills itself just before its n-th commit
    /// (counted from 1), so the file holds exactly the n - 1 commits before it. 0 never.
    int kill_before_commit = 0;
    /// The data folder refuses writes (a read-only disk): the file is not opened for writing at
    /// all; this run starts from a copy of it and saves nothing.
    bool folder_read_only = false;
    /// Fault injection for the tests of read-only files (permission bits do not stop the superuser
    /// the tests may run as): the file is taken as one that cannot be written.
    bool pretend_file_read_only = false;
    /// Fault injection for the crash tests: the n-th attempt to commit (counted from 1) fails once,
    /// as on a full disk, and its values wait for the next write or flush. 0 never.
    int fail_commit = 0;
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
    /// Stores `value` under `key`. A failing write (a full disk, say) is reported as a warning, and
    /// the value is kept in memory and waits: every later write, and `flush`, retries it.
    void set_int(const std::string& key, int value) override;
    /// One transaction: after a crash the file holds all of `values` or none of them. Values that
    /// wait from an earlier failed write go into the same transaction.
    void set_ints(const std::vector<std::pair<std::string, int>>& values) override;
    void delete_all() override;
    std::map<std::string, int> all() const override;
    bool write_pending() const override { return clear_pending_ || !pending_.empty(); }
    bool flush() override;

    /// Caps the database at `max_pages` pages of the file; a write that needs more fails as on a
    /// full disk. 0 lifts the cap. (The crash and full-disk tests use it.)
    void set_page_limit(int max_pages);

    /// The database file.
    const std::filesystem::path& file() const { return file_; }

  private:
    friend PreferenceStoreOpening open_preference_store(const std::filesystem::path&,
                                                        const PreferenceStoreOptions&);
    SqlitePreferenceStore(sqlite3* db, std::filesystem::path file, std::map<std::string, int> values,
                          int kill_before_commit);

    /// Writes everything that waits as one transaction; false (and a warning) on failure, in which
    /// case nothing was written and everything still waits.
    bool write_pending_values();
    void warn_write_failure(const std::string& what);

    sqlite3* db_;  // owned
    std::filesystem::path file_;
    std::map<std::string, int> values_;
    std::map<std::string, int> pending_;  // written to `values_` but not yet to the file
    bool clear_pending_ = false;          // a clearing of every key has not reached the file
    bool failing_ = false;                // the last write failed (so the next success is reported)
    int kill_before_commit_ = 0;
    int commits_ = 0;
    int fail_commit_ = 0;
    int attempts_ = 0;
};

}  // namespace engine
