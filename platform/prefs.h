// The preference store: a persistent per-user store of integer values under string keys.
// Saved progress, settings and tutorial flags live here.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    /// Whether a value is stored under `key`.
    virtual bool has_key(const std::string& key) const = 0;
    /// The value under `key`, or `fallback` when there is none.
    virtual int get_int(const std::string& key, int fallback = 0) const = 0;
    /// Stores `value` under `key`; durable before the call returns.
    virtual void set_int(const std::string& key, int value) = 0;
    /// Stores several values at once: all of them reach the store, or none does.
    virtual void set_ints(const std::vector<std::pair<std::string, int>>& values) = 0;
    /// Deletes every key.
    virtual void delete_all() = 0;
    /// Every key and value, sorted by key (for the state snapshot and tests).
    virtual std::map<std::string, int> all() const = 0;

    /// Whether some write failed to reach the disk and waits to be retried. The values stay
    /// readable in the meantime, and every later write retries the waiting ones with it.
    virtual bool write_pending() const { return false; }
    /// Retries the waiting writes now; true when nothing waits any more.
    virtual bool flush() { return true; }
};

/// A store that lives in memory only: for unit tests, and for a run that cannot save (it then
/// starts from the values that could be read).
class MemoryPreferenceStore final : public PreferenceStore {
public:
    MemoryPreferenceStore() = default;
    explicit MemoryPreferenceStore(std::map<std::string, int> values) : values_(std::move(values)) {}

    bool has_key(const std::string& key) const override { return values_.count(key) > 0; }
    int get_int(const std::string& key, int fallback = 0) const override {
        auto it = values_.find(key);
        return it == values_.end() ? fallback : it->second;
    }
    void set_int(const std::string& key, int value) override {
        values_[key] = value;
        journal_.push_back(key);
        ++writes_;
        pending_ = failing_;
    }
    void set_ints(const std::vector<std::pair<std::string, int>>& values) override {
        for (const auto& [k, v] : values) {
            values_[k] = v;
            journal_.push_back(k);
        }
        ++writes_;
        pending_ = failing_;
    }
    void delete_all() override {
        values_.clear();
        pending_ = failing_;
    }
    std::map<std::string, int> all() const override { return values_; }
    bool write_pending() const override { return pending_; }
    bool flush() override {
        pending_ = pending_ && failing_;
        return !pending_;
    }

    /// Makes writes fail as on a full disk (they wait, as in the file store) until switched off;
    /// the next write or `flush` after that succeeds.
    void set_failing(bool failing) { failing_ = failing; }

    /// How many write calls reached the store (a batch counts once).
    int writes() const { return writes_; }
    /// Every key written, in the order of the writes.
    const std::vector<std::string>& journal() const { return journal_; }
    void clear_journal() { journal_.clear(); }

private:
    std::map<std::string, int> values_;
    std::vector<std::string> journal_;
    int writes_ = 0;
    bool failing_ = false;
    bool pending_ = false;
};

/// How a preference store's opening went (`open_preference_store` on the desktop,
/// `open_web_preference_store` in the browser).
enum class PreferenceStoreStatus {
    opened,     ///< the file was opened (or created); progress is saved as usual
    set_aside,  ///< the file was not a readable database; it was renamed and a new one started
    in_use,     ///< another running game holds the file; this run starts from a copy of it and saves nothing
    read_only,  ///< the file (or its folder) cannot be written; this run starts from it and saves nothing
    failed,     ///< the file could not be opened or created; this run keeps its values in memory only
};

/// The store the game should use, and what the person running it should be told.
struct PreferenceStoreOpening {
    std::unique_ptr<PreferenceStore> store;  ///< never null: the saving store, or a memory one as fallback
    PreferenceStoreStatus status = PreferenceStoreStatus::opened;
    std::string message;         ///< empty when `opened`; otherwise one line naming the file and the reason
    /// Empty when progress is saved; otherwise a short line for the player saying this run cannot save.
    std::string player_notice;
    std::filesystem::path file;  ///< the database file (the desktop store only)
    /// Where an unreadable file was put (`set_aside` only; in the browser, the key it was kept under).
    std::filesystem::path moved_to;
    /// Whether progress reaches the disk in this run.
    bool persistent() const {
        return status == PreferenceStoreStatus::opened || status == PreferenceStoreStatus::set_aside;
    }
};

}  // namespace engine
