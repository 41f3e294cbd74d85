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

namespace {

/// Where one kind's values live in the copy, and the name its keys are made from.
struct KindSlot {
    AnimalKind kind;
    int* count;
    bool* paddock;
    int* res;
    void (*paddock_writer)(bool);
};

/// The kinds in the order every group of the saved progress is loaded and written.
const std::array<KindSlot, 8>& kinds() {
    static const std::array<KindSlot, 8> list{{
        {AnimalKind::Goose, &Save::Goose_count, &Save::Goose_paddock, &Save::Goose_res,
         &Save::Goose_paddockSave},
        {AnimalKind::Goat, &Save::Goat_count, &Save::Goat_paddock, &Save::Goat_res, &Save::Goat_paddockSave},
        {AnimalKind::Ostrich, &Save::Ostrich_count, &Save::Ostrich_paddock, &Save::Ostrich_res,
         &Save::Ostrich_paddockSave},
        {AnimalKind::Pig, &Save::Pig_count, &Save::Pig_paddock, &Save::Pig_res, &Save::Pig_paddockSave},
        {AnimalKind::Cow, &Save::Cow_count, &Save::Cow_paddock, &Save::Cow_res, &Save::Cow_paddockSave},
        {AnimalKind::Horse, &Save::Horse_count, &Save::Horse_paddock, &Save::Horse_res,
         &Save::Horse_paddockSave},
        {AnimalKind::Sheep, &Save::Sheep_count, &Save::Sheep_paddock, &Save::Sheep_res,
         &Save::Sheep_paddockSave},
        {AnimalKind::Chicken, &Save::Chicken_count, &Save::Chicken_paddock, &Save::Chicken_res,
         &Save::Chicken_paddockSave},
    }};
    return list;
}

}  // namespace

// --- the component -------------------------------------------------------------------------------

void Save::on_create() {
    bound_ = &engine().prefs();
    Bind(bound_, startingGold);
    CheckSave();
}

Save::~Save() {
    if (bound_ && store_ == bound_) store_ = nullptr;
}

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
    Gold = keys::has(prefs, keys::Gold) ? keys::read(prefs, keys::Gold) : starting_gold_;
    Feed_bust_count = keys::read(prefs, keys::Feed_bust_count);
    Time_bust_count = keys::read(prefs, keys::Time_bust_count);
    MusicOn = keys::is_on(prefs, keys::MusicOn);
    AnimalsSoundOn = keys::is_on(prefs, keys::SoundOn);
    Day = keys::read(prefs, keys::Day);
    Graphic = keys::read(prefs, keys::Graphic, Graphic);

    for (const KindSlot& slot : kinds()) *slot.count = keys::read(prefs, keys::Kind_count, slot.kind);

    // Each paddock flag is written straight back, so after the first load all eight keys exist
    // for the paddocks, which read them themselves.
    for (const KindSlot& slot : kinds()) {
        *slot.paddock = keys::is_on(prefs, keys::Kind_paddock, slot.kind);
        slot.paddock_writer(*slot.paddock);
    }

    for (const KindSlot& slot : kinds()) *slot.res = keys::read(prefs, keys::Kind_res, slot.kind);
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
    for (const KindSlot& slot : kinds())
        batch.push_back(keys::entry(keys::Kind_count, slot.kind, *slot.count));
    for (const KindSlot& slot : kinds()) batch.push_back(keys::entry(keys::Kind_res, slot.kind, *slot.res));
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

namespace {
void write_paddock(engine::PreferenceStore& store, AnimalKind kind, bool bought) {
    saved_keys::write(store, saved_keys::Kind_paddock, kind, bought ? 1 : 0);
}
}  // namespace

void Save::Goose_paddockSave(bool IsActive) {
    write_paddock(store(), AnimalKind::Goose, IsActive);
}
void Save::Goat_paddockSave(bool IsActive) {
    write_paddock(store(), AnimalKind::Goat, IsActive);
}
void Save::Ostrich_paddockSave(bool IsActive) {
    write_paddock(store(), AnimalKind::Ostrich, IsActive);
}
void Save::Pig_paddockSave(bool IsActive) {
    write_paddock(store(), AnimalKind::Pig, IsActive);
}
void Save::Cow_paddockSave(bool IsActive) {
    write_paddock(store(), AnimalKind::Cow, IsActive);
}
void Save::Horse_paddockSave(bool IsActive) {
    write_paddock(store(), AnimalKind::Horse, IsActive);
}
void Save::Sheep_paddockSave(bool IsActive) {
    write_paddock(store(), AnimalKind::Sheep, IsActive);
}
void Save::Chicken_paddockSave(bool IsActive) {
    write_paddock(store(), AnimalKind::Chicken, IsActive);
}

void Save::DeleteAllKeys() {
    store().delete_all();
}
