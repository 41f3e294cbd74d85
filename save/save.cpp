/*
 * Moves the farm's progress between a preference store and one static copy, with the key table
 * deciding names and reading rules. Creation binds the engine's store and loads from it; later,
 * SaveStats gathers whatever the copy holds at that moment into one batch. Loops over the kinds
 * reach the separately named fields through pointer tables indexed by kind. Switches, the graphics
 * level and paddock flags stay out of that batch and are written one key at a time.
 */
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
#include "save/saved_keys.h"

namespace farm {

namespace {

// Stores exactly 1 for a bought paddock, because the key's rule reads any other number as not
// bought.
void write_paddock(engine::PreferenceStore& store, AnimalKind kind, bool bought) {
    saved_keys::write(store, saved_keys::Kind_paddock, kind, bought ? 1 : 0);
}

}  // namespace

// --- the component -------------------------------------------------------------------------------

void Save::on_create() {
    bound_ = &engine().prefs();
    Bind(bound_, startingGold);
    CheckSave();
}

Save::~Save() {
    // Another Bind may have replaced the store since this component's creation; the comparison
    // leaves that newer binding alone.
    if (bound_ && store_ == bound_) store_ = nullptr;
}

// The copy keeps its old values until CheckSave runs, so a new binding has to come before the
// load.
void Save::Bind(engine::PreferenceStore* store, int starting_gold) {
    store_ = store;
    starting_gold_ = starting_gold;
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

    namespace keys = saved_keys;
    // A stored 0 must stay 0 for a player who has spent everything, so presence decides here, not
    // the value.
    Gold = keys::has(prefs, keys::Gold) ? keys::read(prefs, keys::Gold) : starting_gold_;
    Feed_bust_count = keys::read(prefs, keys::Feed_bust_count);
    Time_bust_count = keys::read(prefs, keys::Time_bust_count);
    MusicOn = keys::is_on(prefs, keys::MusicOn);
    AnimalsSoundOn = keys::is_on(prefs, keys::SoundOn);
    Day = keys::read(prefs, keys::Day);
    // Passes the level in use: with 2 in use, a stored 7 leaves 2, while an absent key gives the
    // row's fallback, 1.
    Graphic = keys::read(prefs, keys::Graphic, Graphic);

    for (AnimalKind k : kAllKinds) *count_fields[kind_index(k)] = keys::read(prefs, keys::Kind_count, k);

    // Each paddock flag is written straight back, so after the first load all eight keys exist
    // for the paddocks, which read them themselves.
    for (AnimalKind k : kAllKinds) {
        bool& bought = *paddock_fields[kind_index(k)];
        bought = keys::is_on(prefs, keys::Kind_paddock, k);
        paddock_save(k, bought);
    }

    for (AnimalKind k : kAllKinds) *res_fields[kind_index(k)] = keys::read(prefs, keys::Kind_res, k);
}

// --- writing -------------------------------------------------------------------------------------

void Save::SaveStats() {
    SaveStats({});
}

void Save::SaveStats(const std::vector<std::pair<std::string, int>>& with) {
    namespace keys = saved_keys;
    std::vector<std::pair<std::string, int>> batch{
        keys::entry(keys::Gold, Gold),
        keys::entry(keys::Feed_bust_count, Feed_bust_count),
        keys::entry(keys::Time_bust_count, Time_bust_count),
        keys::entry(keys::Day, Day),
    };
    for (AnimalKind k : kAllKinds) batch.push_back(keys::entry(keys::Kind_count, k, count_of(k)));
    for (AnimalKind k : kAllKinds) batch.push_back(keys::entry(keys::Kind_res, k, res_of(k)));
    batch.insert(batch.end(), with.begin(), with.end());
    store().set_ints(batch);
}

// Returns a reference, so assigning through it changes the copy; the store follows at the next
// SaveStats.
int& Save::count_of(AnimalKind kind) {
    return *count_fields[kind_index(kind)];
}
int& Save::res_of(AnimalKind kind) {
    return *res_fields[kind_index(kind)];
}
bool Save::paddock_of(AnimalKind kind) {
    return *paddock_fields[kind_index(kind)];
}

void Save::MusicSave(bool sound) {
    saved_keys::write(store(), saved_keys::MusicOn, sound ? 1 : 0);
}

void Save::SoundSave(bool sound) {
    saved_keys::write(store(), saved_keys::SoundOn, sound ? 1 : 0);
}

void Save::GraphicSave(int value) {
    Graphic = value;
    saved_keys::write(store(), saved_keys::Graphic, value);
}

void Save::paddock_save(AnimalKind kind, bool IsActive) {
    write_paddock(store(), kind, IsActive);
}

// The old progress is still in the copy, so a SaveStats before the next CheckSave would write it
// back.
void Save::DeleteAllKeys() {
    store().delete_all();
}

}  // namespace farm
