#include "platform/web/prefs_web.h"

#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/web/web_storage.h"

namespace engine {

namespace {

// The stored text carries a format number, so a later build can tell its own maps from this one's.
constexpr int kFormat = 1;

PreferenceStoreOpening in_memory(PreferenceStoreOpening opening, PreferenceStoreStatus status,
                                 std::string message, std::string notice) {
    opening.store = std::make_unique<MemoryPreferenceStore>();
    opening.status = status;
    opening.message = std::move(message);
    opening.player_notice = std::move(notice);
    return opening;
}

}  // namespace

std::string WebPreferenceStore::encode(const std::map<std::string, int>& values) {
    nlohmann::json doc = {{"format", kFormat}, {"values", nlohmann::json::object()}};
    for (const auto& [key, value] : values) doc["values"][key] = value;
    // Keys are the game's own ASCII names, but a stray byte must not stop a save: replace it.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::map<std::string, int> WebPreferenceStore::decode(const std::string& text) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    if (!doc.is_object() || !doc.contains("format") || !doc["format"].is_number_integer() ||
        !doc.contains("values") || !doc["values"].is_object())
        throw std::runtime_error("not a preference map");
    if (doc["format"].get<long long>() != kFormat)
        throw std::runtime_error("a map of format " + doc["format"].dump() +
                                 ", which this build cannot read");
    std::map<std::string, int> values;
    for (const auto& [key, value] : doc["values"].items()) {
        if (!value.is_number_integer())
            throw std::runtime_error("the value of \"" + key + "\" is not an integer");
        long long v = value.get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            throw std::runtime_error("the value of \"" + key + "\" is out of range");
        values[key] = static_cast<int>(v);
    }
    return values;
}

bool WebPreferenceStore::has_key(const std::string& key) const {
    return values_.count(key) > 0;
}

int WebPreferenceStore::get_int(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void WebPreferenceStore::set_int(const std::string& key, int value) {
    set_ints({{key, value}});
}

void WebPreferenceStore::set_ints(const std::vector<std::pair<std::string, int>>& values) {
    if (values.empty()) return;
    for (const auto& [key, value] : values) values_[key] = value;
    pending_ = true;
    write();
}

void WebPreferenceStore::delete_all() {
    values_.clear();
    pending_ = true;
    write();
}

bool WebPreferenceStore::flush() {
    return !pending_ || write();
}

bool WebPreferenceStore::write() {
    // The whole map goes in one replacement, so what waits from a refused write goes with it.
    std::string error = web::storage_set(key_, encode(values_));
    if (error.empty()) {
        pending_ = false;
        if (failing_)
            Log::instance().warn("preferences: the browser's storage (" + key_ + ") is written again");
        failing_ = false;
        return true;
    }
    // Said once per run of failures: the game retries at every write.
    if (!failing_)
        Log::instance().warn("preferences: could not save to the browser's storage (" + key_ + "): " + error +
                             " (the values are kept and written again with the next save)");
    failing_ = true;
    return false;
}

PreferenceStoreOpening open_web_preference_store(const WebPreferenceStoreOptions& options) {
    PreferenceStoreOpening opening;
    auto finish = [](PreferenceStoreOpening result) {
        if (!result.message.empty()) Log::instance().warn(result.message);
        return result;
    };

    std::string why;
    if (!web::storage_available(why))
        return finish(in_memory(std::move(opening), PreferenceStoreStatus::failed,
                                "preferences: this page has no storage in the browser (" + why +
                                    "); this run keeps its progress in memory only and saves nothing",
                                "Progress cannot be saved here: this browser keeps no data for the page"));

    if (web::farm_held_elsewhere()) {
        // The other tab saves this farm; this one shows it as it was last saved and writes nothing.
        std::map<std::string, int> values;
        if (std::optional<std::string> text = web::storage_get(options.key)) {
            try {
                values = WebPreferenceStore::decode(*text);
            } catch (const std::exception&) {
                // The other tab deals with an unreadable map; this one starts from defaults.
            }
        }
        PreferenceStoreOpening held = in_memory(
            std::move(opening), PreferenceStoreStatus::in_use,
            "preferences: another tab has this farm open; this tab shows its progress but saves nothing",
            "Another game has this farm open: progress is not saved");
        held.store = std::make_unique<MemoryPreferenceStore>(std::move(values));
        return finish(std::move(held));
    }

    std::map<std::string, int> values;
    if (std::optional<std::string> text = web::storage_get(options.key)) {
        try {
            values = WebPreferenceStore::decode(*text);
        } catch (const std::exception& e) {
            // Never written over: the unreadable map is kept under a key of its own first.
            std::string aside = unreadable_aside_name(
                options.key, [](const std::string& name) { return web::storage_get(name).has_value(); });
            std::string error = web::storage_set(aside, *text);
            if (!error.empty())
                return finish(in_memory(
                    std::move(opening), PreferenceStoreStatus::failed,
                    "preferences: the browser's storage (" + options.key + ") is unreadable (" + e.what() +
                        ") and could not be kept aside (" + error +
                        "); this run starts with default settings and saves nothing",
                    "Progress cannot be saved here: the save file is damaged and cannot be replaced"));
            opening.status = PreferenceStoreStatus::set_aside;
            opening.moved_to = aside;
            opening.message = "preferences: the browser's storage (" + options.key + ") is unreadable (" +
                              e.what() + "); it was kept as " + aside +
                              " and a new store starts with default settings";
        }
    }
    auto* store = new WebPreferenceStore(options.key, std::move(values));
    opening.store.reset(store);
    if (opening.status == PreferenceStoreStatus::set_aside) {
        // The new map takes the old one's place at once, as a new file does on the desktop; if the
        // browser refuses, it waits like any other write.
        store->pending_ = true;
        store->write();
    }
    return finish(std::move(opening));
}

}  // namespace engine
