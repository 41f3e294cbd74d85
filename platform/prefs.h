// The preference store: a persistent per-user store of integer values under string keys.
// Saved progress, settings and tutorial flags live here.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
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
};

/// A store that lives in memory only; for unit tests.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    bool has_key(const std::string& key) const override { return values_.count(key) > 0; }
    int get_int(const std::string& key, int fallback = 0) const override {
        auto it = values_.find(key);
        return it == values_.end() ? fallback : it->second;
    }
    void set_int(const std::string& key, int value) override {
        values_[key] = value;
        journal_.push_back(key);
        ++writes_;
    }
    void set_ints(const std::vector<std::pair<std::string, int>>& values) override {
        for (const auto& [k, v] : values) {
            values_[k] = v;
            journal_.push_back(k);
        }
        ++writes_;
    }
    void delete_all() override { values_.clear(); }
    std::map<std::string, int> all() const override { return values_; }

    /// How many write calls reached the store (a batch counts once).
    int writes() const { return writes_; }
    /// Every key written, in the order of the writes.
    const std::vector<std::string>& journal() const { return journal_; }
    void clear_journal() { journal_.clear(); }

private:
    std::map<std::string, int> values_;
    std::vector<std::string> journal_;
    int writes_ = 0;
};

}  // namespace engine
