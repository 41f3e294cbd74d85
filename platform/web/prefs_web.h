// The preference store in the browser: the whole key/value map as one JSON value under one key of
// the page's storage (platform/web/web_storage.h).
//
// It keeps the desktop store's promises as the game relies on them:
// * a batch is one write: the map with the batch in it replaces the stored map in one step, so a
//   reload (or a closed tab) finds all of a batch or none of it;
// * a write the browser refuses (the site's quota is full) is reported like a full disk: a warning
//   once per run of failures, the values stay readable and wait, and every later write and `flush`
//   retries them with it;
// * a stored value that is not a map of ours is kept under another key and a new map starts, as the
//   desktop sets an unreadable file aside; a page with no storage at all plays from memory and says
//   that progress is not saved.
// Reads are served from the copy in memory, loaded when the store opens.
//
// Browser-only.
#pragma once

#include <map>
#include <string>

#include "platform/prefs.h"

namespace engine {

/// Tuning of `open_web_preference_store`; the defaults suit the game.
struct WebPreferenceStoreOptions {
    std::string key = "pasturine.prefs";  ///< the storage key the map lives under
};

/// Opens the browser's preference store. Never throws; any message is also written to the log as a
/// warning. `file` of the result stays empty, `moved_to` names the key an unreadable value was
/// kept under.
PreferenceStoreOpening open_web_preference_store(const WebPreferenceStoreOptions& options = {});

/// A preference store kept in the page's storage. Create it through `open_web_preference_store`.
class WebPreferenceStore final : public PreferenceStore {
  public:
    bool has_key(const std::string& key) const override;
    int get_int(const std::string& key, int fallback = 0) const override;
    /// Stores `value` under `key`; a refused write keeps it waiting, as `set_ints` does.
    void set_int(const std::string& key, int value) override;
    /// One write of the whole map, with whatever waits from an earlier refused write.
    void set_ints(const std::vector<std::pair<std::string, int>>& values) override;
    void delete_all() override;
    std::map<std::string, int> all() const override { return values_; }
    bool write_pending() const override { return pending_; }
    bool flush() override;

    /// The storage key of the map.
    const std::string& key() const { return key_; }

    /// The map as it is stored: the text a store reads back.
    static std::string encode(const std::map<std::string, int>& values);
    /// The map in `text`; throws std::runtime_error when it is not a map of ours.
    static std::map<std::string, int> decode(const std::string& text);

  private:
    friend PreferenceStoreOpening open_web_preference_store(const WebPreferenceStoreOptions&);
    WebPreferenceStore(std::string key, std::map<std::string, int> values)
        : key_(std::move(key)), values_(std::move(values)) {}

    /// Writes the whole map; false (and a warning, once) when the browser refused it.
    bool write();

    std::string key_;
    std::map<std::string, int> values_;
    bool pending_ = false;  // `values_` has not reached the storage yet
    bool failing_ = false;  // the last write failed (so the next success is reported)
};

}  // namespace engine
