#include "save/save.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"

namespace {

/// Where one kind's values live in the copy, and the name its keys are made from.
struct KindSlot {
    const char* name;
    int* count;
    bool* paddock;
    int* res;
    void (*paddock_writer)(bool);
};

/// The kinds in the order every group of the saved progress is loaded and written.
const std::array<KindSlot, 8>& kinds() {
    static const std::array<KindSlot, 8> list{{
        {"Goose", &Save::Goose_count, &Save::Goose_paddock, &Save::Goose_res, &Save::Goose_paddockSave},
        {"Goat", &Save::Goat_count, &Save::Goat_paddock, &Save::Goat_res, &Save::Goat_paddockSave},
        {"Ostrich", &Save::Ostrich_count, &Save::Ostrich_paddock, &Save::Ostrich_res,
         &Save::Ostrich_paddockSave},
        {"Pig", &Save::Pig_count, &Save::Pig_paddock, &Save::Pig_res, &Save::Pig_paddockSave},
        {"Cow", &Save::Cow_count, &Save::Cow_paddock, &Save::Cow_res, &Save::Cow_paddockSave},
        {"Horse", &Save::Horse_count, &Save::Horse_paddock, &Save::Horse_res, &Save::Horse_paddockSave},
        {"Sheep", &Save::Sheep_count, &Save::Sheep_paddock, &Save::Sheep_res, &Save::Sheep_paddockSave},
        {"Chicken", &Save::Chicken_count, &Save::Chicken_paddock, &Save::Chicken_res,
         &Save::Chicken_paddockSave},
    }};
    return list;
}

std::string count_key(const KindSlot& kind) {
    return std::string(kind.name) + "_count";
}
std::string flag_key(const KindSlot& kind) {
    return std::string(kind.name) + "_paddock";
}
std::string res_key(const KindSlot& kind) {
    return std::string(kind.name) + "_res";
}

/// The stored value, or `fallback` when the key is absent.
int read_int(engine::PreferenceStore& store, const std::string& key, int fallback) {
    return store.has_key(key) ? store.get_int(key) : fallback;
}

/// The stored count (a product count, a booster stock), held to 0 … the largest int: a damaged
/// store's negative count would eat what is added to it next.
int read_count(engine::PreferenceStore& store, const std::string& key) {
    int value = read_int(store, key, 0);
    if (value < 0) {
        engine::Log::instance().warn("saved progress: " + key + " " + std::to_string(value) +
                                     " is out of range; 0 is kept");
        return 0;
    }
    return value;
}

/// A switch: on when absent, otherwise on exactly when the stored value is 1.
bool read_switch(engine::PreferenceStore& store, const std::string& key) {
    return !store.has_key(key) || store.get_int(key) == 1;
}

}  // namespace

// --- the component -------------------------------------------------------------------------------

void Save::on_create() {
    bound_ = &engine().prefs();
    Bind(bound_);
    CheckSave();
}

Save::~Save() {
    if (bound_ && store_ == bound_) store_ = nullptr;
}

void Save::Bind(engine::PreferenceStore* store) {
    store_ = store;
}

engine::PreferenceStore& Save::store() {
    if (store_) return *store_;
    // Reached only when nothing was bound: keep working, but say so, once.
    static std::unique_ptr<engine::MemoryPreferenceStore> scratch;
    if (!scratch) {
        scratch = std::make_unique<engine::MemoryPreferenceStore>();
        engine::Log::instance().warn("Save: no preference store is bound; progress is kept in memory only");
    }
    return *scratch;
}

// --- loading -------------------------------------------------------------------------------------

void Save::CheckSave() {
    engine::PreferenceStore& prefs = store();

    Gold = read_int(prefs, "Gold", 75);
    Feed_bust_count = read_count(prefs, "Feed_bust_count");
    Time_bust_count = read_count(prefs, "Time_bust_count");
    MusicOn = read_switch(prefs, "MusicOn");
    AnimalsSoundOn = read_switch(prefs, "SoundOn");
    // A day before the first cannot be; a damaged store would otherwise show "Day -4 Results".
    Day = std::max(read_int(prefs, "Day", 0), 0);

    // An unknown level keeps the one already in use rather than guessing.
    if (!prefs.has_key("Graphic")) {
        Graphic = 1;
    } else if (int level = prefs.get_int("Graphic"); level >= 0 && level <= 2) {
        Graphic = level;
    }

    for (const KindSlot& kind : kinds()) *kind.count = read_int(prefs, count_key(kind), 0);

    // Each paddock flag is written straight back, so after the first load all eight keys exist
    // for the paddocks, which read them themselves.
    for (const KindSlot& kind : kinds()) {
        *kind.paddock = prefs.get_int(flag_key(kind), 0) == 1;
        kind.paddock_writer(*kind.paddock);
    }

    for (const KindSlot& kind : kinds()) *kind.res = read_count(prefs, res_key(kind));
}

int Save::ReadGrants(const engine::PreferenceStore& prefs, const std::string& key) {
    int value = prefs.get_int(key, 0);
    return std::clamp(value, 0, kGrants);
}

// --- writing -------------------------------------------------------------------------------------

void Save::SaveStats() {
    SaveStats({});
}

void Save::SaveStats(const std::vector<std::pair<std::string, int>>& with) {
    std::vector<std::pair<std::string, int>> batch{
        {"Gold", Gold},
        {"Feed_bust_count", Feed_bust_count},
        {"Time_bust_count", Time_bust_count},
        {"Day", Day},
    };
    for (const KindSlot& kind : kinds()) batch.emplace_back(count_key(kind), *kind.count);
    for (const KindSlot& kind : kinds()) batch.emplace_back(res_key(kind), *kind.res);
    batch.insert(batch.end(), with.begin(), with.end());
    store().set_ints(batch);
}

int& Save::count_of(AnimalKind kind) {
    return *kinds()[static_cast<std::size_t>(index_of(kind))].count;
}
int& Save::res_of(AnimalKind kind) {
    return *kinds()[static_cast<std::size_t>(index_of(kind))].res;
}
bool Save::paddock_of(AnimalKind kind) {
    return *kinds()[static_cast<std::size_t>(index_of(kind))].paddock;
}
std::string Save::paddock_key(AnimalKind kind) {
    return std::string(kind_name(kind)) + "_paddock";
}

void Save::MusicSave(bool sound) {
    store().set_int("MusicOn", sound ? 1 : 0);
}

void Save::SoundSave(bool sound) {
    store().set_int("SoundOn", sound ? 1 : 0);
}

void Save::GraphicSave(int value) {
    Graphic = value;
    store().set_int("Graphic", value);
}

void Save::Goose_paddockSave(bool IsActive) {
    store().set_int("Goose_paddock", IsActive ? 1 : 0);
}
void Save::Goat_paddockSave(bool IsActive) {
    store().set_int("Goat_paddock", IsActive ? 1 : 0);
}
void Save::Ostrich_paddockSave(bool IsActive) {
    store().set_int("Ostrich_paddock", IsActive ? 1 : 0);
}
void Save::Pig_paddockSave(bool IsActive) {
    store().set_int("Pig_paddock", IsActive ? 1 : 0);
}
void Save::Cow_paddockSave(bool IsActive) {
    store().set_int("Cow_paddock", IsActive ? 1 : 0);
}
void Save::Horse_paddockSave(bool IsActive) {
    store().set_int("Horse_paddock", IsActive ? 1 : 0);
}
void Save::Sheep_paddockSave(bool IsActive) {
    store().set_int("Sheep_paddock", IsActive ? 1 : 0);
}
void Save::Chicken_paddockSave(bool IsActive) {
    store().set_int("Chicken_paddock", IsActive ? 1 : 0);
}

void Save::DeleteAllKeys() {
    store().delete_all();
}
