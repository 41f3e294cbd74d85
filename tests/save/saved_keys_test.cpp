// The saved keys as saved files on players' machines hold them: every name, type and fallback is
// written out here by hand, so that a change to the key table that would stop an old save from
// opening as it was fails here. Then the reading rules, case by case.
#include "save/saved_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/economy.h"
#include "core/kinds.h"
#include "platform/prefs.h"

using namespace farm;

namespace {

namespace keys = saved_keys;

/// One key as the store knows it. `kind` is empty for a key of its own.
struct Pinned {
    const char* name;
    keys::Type type;
    int absent;  // what an absent key reads as (bools as 0/1)
};

// Every key of the store. The per-kind keys are spelled out for every kind, in kind order.
const std::vector<Pinned> kPinned = {
    {"Gold", keys::Type::Int, 75},
    {"Feed_bust_count", keys::Type::Int, 0},
    {"Time_bust_count", keys::Type::Int, 0},
    {"MusicOn", keys::Type::Bool, 1},
    {"SoundOn", keys::Type::Bool, 1},
    {"Day", keys::Type::Int, 0},
    {"Graphic", keys::Type::Int, 1},
    {"Goose_count", keys::Type::Int, 0},
    {"Goat_count", keys::Type::Int, 0},
    {"Ostrich_count", keys::Type::Int, 0},
    {"Pig_count", keys::Type::Int, 0},
    {"Cow_count", keys::Type::Int, 0},
    {"Horse_count", keys::Type::Int, 0},
    {"Sheep_count", keys::Type::Int, 0},
    {"Chicken_count", keys::Type::Int, 0},
    {"Goose_paddock", keys::Type::Bool, 0},
    {"Goat_paddock", keys::Type::Bool, 0},
    {"Ostrich_paddock", keys::Type::Bool, 0},
    {"Pig_paddock", keys::Type::Bool, 0},
    {"Cow_paddock", keys::Type::Bool, 0},
    {"Horse_paddock", keys::Type::Bool, 0},
    {"Sheep_paddock", keys::Type::Bool, 0},
    {"Chicken_paddock", keys::Type::Bool, 0},
    {"Goose_res", keys::Type::Int, 0},
    {"Goat_res", keys::Type::Int, 0},
    {"Ostrich_res", keys::Type::Int, 0},
    {"Pig_res", keys::Type::Int, 0},
    {"Cow_res", keys::Type::Int, 0},
    {"Horse_res", keys::Type::Int, 0},
    {"Sheep_res", keys::Type::Int, 0},
    {"Chicken_res", keys::Type::Int, 0},
    {"TutorialEnded", keys::Type::Int, 0},
    {"REWARD", keys::Type::Int, 0},
    {"GoldClickCount", keys::Type::Int, 0},
    {"MergeBoardPending", keys::Type::Int, 0},
    {"Language", keys::Type::Int, 0},
    {"TextSize", keys::Type::Int, 0},
    {"Haptics", keys::Type::Bool, 1},
    {"ReducedMotion", keys::Type::Bool, 0},
};

/// What the table gives for a key: its row and, for a per-kind row, the kind.
struct Found {
    const keys::Key* row = nullptr;
    AnimalKind kind = AnimalKind::Goose;
};

/// Every store name the table makes, with the row that makes it.
std::map<std::string, Found> names_of_table() {
    std::map<std::string, Found> names;
    for (const keys::Key* row : keys::all()) {
        if (!row->per_kind) {
            names[keys::name_of(*row)] = {row};
            continue;
        }
        for (AnimalKind k : kAllKinds) names[keys::name_of(*row, k)] = {row, k};
    }
    return names;
}

int read_absent(const Found& f) {
    engine::MemoryPreferenceStore empty;
    return f.row->per_kind ? keys::read(empty, *f.row, f.kind) : keys::read(empty, *f.row);
}

TEST(SavedKeys, EveryKeyKeepsItsNameTypeAndFallback) {
    std::map<std::string, Found> table = names_of_table();
    std::set<std::string> pinned;
    for (const Pinned& p : kPinned) {
        pinned.insert(p.name);
        auto it = table.find(p.name);
        ASSERT_TRUE(it != table.end()) << p.name << " is no longer a key of the table";
        EXPECT_EQ(it->second.row->type, p.type) << p.name;
        // The gold of a new game is the farm's starting gold, which `Save` is handed.
        int absent =
            it->second.row == &keys::Gold ? content::farm_numbers().starting_gold : read_absent(it->second);
        EXPECT_EQ(absent, p.absent) << p.name;
    }
    for (const auto& [name, found] : table)
        EXPECT_TRUE(pinned.count(name)) << name << " is a key nobody pinned";
}

/// A stored value and what the key's rule makes of it.
struct ReadCase {
    const char* what;
    const keys::Key& key;
    int stored;
    int current;  // the level in use, for the level rule
    int expected;
};

TEST(SavedKeys, PresentValuesAreReadByTheirKeysRule) {
    const std::vector<ReadCase> cases = {
        {"a switch is on only at 1", keys::SoundOn, 2, 0, 0},
        {"a switch stored 1", keys::MusicOn, 1, 0, 1},
        {"a switch stored 0", keys::SoundOn, 0, 0, 0},
        {"an unknown level keeps the one in use", keys::Graphic, 5, 2, 2},
        {"a negative level keeps the one in use", keys::Graphic, -1, 0, 0},
        {"a known level is taken", keys::Graphic, 0, 2, 0},
        {"an unknown language follows the system", keys::Language, 9, 0, 0},
        {"a chosen language is taken", keys::Language, 3, 0, 3},
        {"a day before the first reads as the first", keys::Day, -4, 0, 0},
        {"a later day is taken", keys::Day, 12, 0, 12},
        {"a negative stock reads as none", keys::Feed_bust_count, -3, 0, 0},
        {"the largest stock is taken", keys::Time_bust_count, INT_MAX, 0, INT_MAX},
        {"grants taken are held to two", keys::REWARD, 9, 0, 2},
        {"a negative grant count reads as none", keys::GoldClickCount, -5, 0, 0},
        {"gold is taken as stored, debt included", keys::Gold, -20, 0, -20},
        {"only the tutorial key's presence counts", keys::TutorialEnded, 0, 0, 1},
        {"the board's mark is taken as stored", keys::MergeBoardPending, -7, 0, -7},
    };
    for (const ReadCase& c : cases) {
        engine::MemoryPreferenceStore store({{keys::name_of(c.key), c.stored}});
        EXPECT_EQ(keys::read(store, c.key, c.current), c.expected) << c.what;
    }
}

TEST(SavedKeys, PerKindKeysReadAndWriteTheirOwnKindOnly) {
    engine::MemoryPreferenceStore store;
    keys::write(store, keys::Kind_paddock, AnimalKind::Pig, 1);
    keys::write(store, keys::Kind_res, AnimalKind::Horse, -2);
    EXPECT_EQ(store.all(), (std::map<std::string, int>{{"Horse_res", -2}, {"Pig_paddock", 1}}));
    EXPECT_TRUE(keys::is_on(store, keys::Kind_paddock, AnimalKind::Pig));
    EXPECT_FALSE(keys::is_on(store, keys::Kind_paddock, AnimalKind::Cow))
        << "an absent paddock is not bought";
    EXPECT_EQ(keys::read(store, keys::Kind_res, AnimalKind::Horse), 0)
        << "a negative product count reads as none";
    EXPECT_EQ(keys::entry(keys::Kind_count, AnimalKind::Chicken, 3),
              (std::pair<std::string, int>{"Chicken_count", 3}));
}

TEST(SavedKeys, TheMotionChoiceIsTheStoredOneElseTheDevicesAndAnUnknownValueIsOff) {
    struct Case {
        const char* what;
        std::optional<int> stored;
        bool device_wants_less;
        bool expected;
    };
    const Case cases[] = {
        {"nothing stored follows a device that wants less motion", std::nullopt, true, true},
        {"nothing stored follows a device that does not", std::nullopt, false, false},
        {"on is on whatever the device", 1, false, true},
        {"off is kept over the device's wish", 0, true, false},
        {"an unknown value is off", 7, true, false},
        {"a negative value is off", -1, false, false},
    };
    for (const Case& c : cases) {
        engine::MemoryPreferenceStore store;
        if (c.stored) store.set_int("ReducedMotion", *c.stored);
        EXPECT_EQ(keys::motion_wanted(store, c.device_wants_less), c.expected) << c.what;
    }
}

}  // namespace
