// The saved progress, key by key: what an empty store loads as, how present values are read, what each
// write operation puts in the store and what it leaves alone.
#include "save/save.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/economy.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene.h"

using namespace farm;

namespace {

/// How a present value of a key is read.
enum class Reading {
    as_stored,  // taken as it is, negative numbers included
    on_off,     // absent: on; present: on exactly when 1
    paddock,    // read with no presence test (absent is 0), on exactly when 1, written back at once
    level,      // 0, 1 and 2 taken; any other value keeps the level already loaded
};

/// One key of the saved progress.
struct KeyRow {
    const char* key;
    int absent;  // the field's value when the store has no such key (bools as 0/1)
    Reading reading;
    int (*field)();       // the field, through its getter
    void (*setter)(int);  // the setter that changes the copy only, if the field has one
    bool in_save_stats;   // written by SaveStats
};

// In the declaration order of the fields.
const std::vector<KeyRow> kKeys = {
    {"Gold", 75, Reading::as_stored, [] { return Save::Gold_Get(); }, Save::Save_Gold, true},
    {"Feed_bust_count", 0, Reading::as_stored, [] { return Save::Feed_bust_count_Get(); },
     Save::Save_Feed_bust, true},
    {"Time_bust_count", 0, Reading::as_stored, [] { return Save::Time_bust_count_Get(); },
     Save::Save_Time_bust, true},
    {"MusicOn", 1, Reading::on_off, [] { return int(Save::MusicOn_Get()); }, nullptr, false},
    {"SoundOn", 1, Reading::on_off, [] { return int(Save::AnimalsSoundOn_Get()); }, nullptr, false},
    {"Day", 0, Reading::as_stored, [] { return Save::Day_Get(); }, Save::Save_Day, true},
    {"Graphic", 1, Reading::level, [] { return Save::Graphic_Get(); }, nullptr, false},
    {"Goose_count", 0, Reading::as_stored, [] { return Save::Goose_count_Get(); }, Save::Save_Goose_count,
     true},
    {"Goat_count", 0, Reading::as_stored, [] { return Save::Goat_count_Get(); }, Save::Save_Goat_count, true},
    {"Ostrich_count", 0, Reading::as_stored, [] { return Save::Ostrich_count_Get(); },
     Save::Save_Ostrich_count, true},
    {"Pig_count", 0, Reading::as_stored, [] { return Save::Pig_count_Get(); }, Save::Save_Pig_count, true},
    {"Cow_count", 0, Reading::as_stored, [] { return Save::Cow_count_Get(); }, Save::Save_Cow_count, true},
    {"Horse_count", 0, Reading::as_stored, [] { return Save::Horse_count_Get(); }, Save::Save_Horse_count,
     true},
    {"Sheep_count", 0, Reading::as_stored, [] { return Save::Sheep_count_Get(); }, Save::Save_Sheep_count,
     true},
    {"Chicken_count", 0, Reading::as_stored, [] { return Save::Chicken_count_Get(); },
     Save::Save_Chicken_count, true},
    {"Goose_paddock", 0, Reading::paddock, [] { return int(Save::Goose_paddock_Get()); }, nullptr, false},
    {"Goat_paddock", 0, Reading::paddock, [] { return int(Save::Goat_paddock_Get()); }, nullptr, false},
    {"Ostrich_paddock", 0, Reading::paddock, [] { return int(Save::Ostrich_paddock_Get()); }, nullptr, false},
    {"Pig_paddock", 0, Reading::paddock, [] { return int(Save::Pig_paddock_Get()); }, nullptr, false},
    {"Cow_paddock", 0, Reading::paddock, [] { return int(Save::Cow_paddock_Get()); }, nullptr, false},
    {"Horse_paddock", 0, Reading::paddock, [] { return int(Save::Horse_paddock_Get()); }, nullptr, false},
    {"Sheep_paddock", 0, Reading::paddock, [] { return int(Save::Sheep_paddock_Get()); }, nullptr, false},
    {"Chicken_paddock", 0, Reading::paddock, [] { return int(Save::Chicken_paddock_Get()); }, nullptr, false},
    {"Goose_res", 0, Reading::as_stored, [] { return Save::Goose_res_Get(); }, Save::Save_Goose_res, true},
    {"Goat_res", 0, Reading::as_stored, [] { return Save::Goat_res_Get(); }, Save::Save_Goat_res, true},
    {"Ostrich_res", 0, Reading::as_stored, [] { return Save::Ostrich_res_Get(); }, Save::Save_Ostrich_rest,
     true},
    {"Pig_res", 0, Reading::as_stored, [] { return Save::Pig_res_Get(); }, Save::Save_Pig_res, true},
    {"Cow_res", 0, Reading::as_stored, [] { return Save::Cow_res_Get(); }, Save::Save_Cow_res, true},
    {"Horse_res", 0, Reading::as_stored, [] { return Save::Horse_res_Get(); }, Save::Save_Horse_res, true},
    {"Sheep_res", 0, Reading::as_stored, [] { return Save::Sheep_res_Get(); }, Save::Save_Sheep_res, true},
    {"Chicken_res", 0, Reading::as_stored, [] { return Save::Chicken_res_Get(); }, Save::Save_Chicken_res,
     true},
};

class SaveTest : public ::testing::Test {
  protected:
    // The scene hands `Save` the farm's starting gold; here the test does.
    void SetUp() override { Save::Bind(&prefs, content::farm_numbers().starting_gold); }
    void TearDown() override { Save::Bind(nullptr); }

    /// Loads, then forgets what loading itself wrote, so a test sees only its own writes.
    void load() {
        Save::CheckSave();
        prefs.clear_journal();
        writes_after_load = prefs.writes();
    }

    engine::MemoryPreferenceStore prefs;
    int writes_after_load = 0;
};

TEST_F(SaveTest, EmptyStoreLoadsTheDefaultsAndGainsOnlyThePaddockKeys) {
    Save::Graphic = 2;  // the default level must not depend on what was loaded before
    Save::CheckSave();
    std::map<std::string, int> expected_store;
    for (const KeyRow& row : kKeys) {
        EXPECT_EQ(row.field(), row.absent) << row.key;
        if (row.reading == Reading::paddock) expected_store[row.key] = 0;
    }
    EXPECT_EQ(prefs.all(), expected_store);
}

TEST_F(SaveTest, PresentValuesLoadIntoTheirOwnFields) {
    // A distinct value per key, so a field that loads its neighbour's key shows up (counts and
    // stocks below 0 read as 0, so they are counted up from 3).
    std::map<std::string, int> expected;
    int distinct = 3;
    for (const KeyRow& row : kKeys) {
        int stored = row.reading == Reading::as_stored ? distinct++ : (row.reading == Reading::level ? 2 : 1);
        if (std::string(row.key) == "Day") stored = -3;
        prefs.set_int(row.key, stored);
        expected[row.key] = stored;
    }
    expected["Day"] = 0;  // a day before the first is read as the first
    Save::CheckSave();
    for (const KeyRow& row : kKeys) EXPECT_EQ(row.field(), expected[row.key]) << row.key;
}

TEST_F(SaveTest, SwitchesLevelsAndPaddocksAreReadAsTheGameMeansThem) {
    struct Case {
        Reading reading;
        int stored;
        int before;  // the field's value before the load
        int loaded;
    };
    const Case cases[] = {
        {Reading::on_off, 1, 0, 1},  {Reading::on_off, 0, 1, 0},  {Reading::on_off, 2, 1, 0},
        {Reading::on_off, -1, 1, 0}, {Reading::paddock, 1, 0, 1}, {Reading::paddock, 0, 1, 0},
        {Reading::paddock, 2, 1, 0}, {Reading::level, 0, 2, 0},   {Reading::level, 2, 0, 2},
        {Reading::level, 5, 2, 2},   {Reading::level, 5, 0, 0},   {Reading::level, -1, 1, 1},
    };
    for (const KeyRow& row : kKeys) {
        for (const Case& c : cases) {
            if (c.reading != row.reading) continue;
            prefs.delete_all();
            prefs.set_int(row.key, c.stored);
            // Only the level's reading depends on what the copy held before the load.
            if (row.reading == Reading::level) Save::Graphic = c.before;
            load();
            EXPECT_EQ(row.field(), c.loaded) << row.key << " stored as " << c.stored;
            if (row.reading == Reading::paddock) {
                EXPECT_EQ(prefs.get_int(row.key, -99), c.loaded) << row.key << " is written back as 0 or 1";
            }
        }
    }
}

TEST_F(SaveTest, SaveStatsWritesItsTwentyKeysInOrderInOneBatch) {
    load();
    std::vector<std::string> expected_order;
    int value = 1000;
    for (const KeyRow& row : kKeys) {
        if (!row.in_save_stats) continue;
        row.setter(++value);
        expected_order.push_back(row.key);
    }
    ASSERT_EQ(expected_order.size(), 20u);
    Save::SaveStats();

    EXPECT_EQ(prefs.journal(), expected_order) << "and nothing else: no setting, no paddock key";
    EXPECT_EQ(prefs.writes() - writes_after_load, 1) << "one batch, so a crash cannot split it";
    for (const KeyRow& row : kKeys) {
        if (!row.in_save_stats) continue;
        EXPECT_EQ(prefs.get_int(row.key, -1), row.field()) << row.key;
    }
}

TEST_F(SaveTest, SettersChangeTheCopyOnlyUntilTheNextSaveStats) {
    prefs.set_int("Gold", 40);
    load();
    int value = 500;
    for (const KeyRow& row : kKeys) {
        if (!row.setter) continue;
        row.setter(++value);
        EXPECT_EQ(row.field(), value) << row.key << ": the setter reaches its own field";
    }
    EXPECT_TRUE(prefs.journal().empty());
    EXPECT_EQ(prefs.writes(), writes_after_load);

    Save::CheckSave();  // without SaveStats, a new load brings the old values back
    EXPECT_EQ(Save::Gold_Get(), 40);
    EXPECT_EQ(Save::Pig_res_Get(), 0);
}

TEST_F(SaveTest, SettingWritersReachTheStoreAtOnceAndOnlyGraphicFollowsInTheCopy) {
    struct Case {
        const char* key;
        void (*write)();
        int stored;
        int (*field)();
        int field_after;  // the field right after the write (the loaded value unless the writer sets it)
    };
    const Case cases[] = {
        {"MusicOn", [] { Save::MusicSave(false); }, 0, [] { return int(Save::MusicOn_Get()); }, 1},
        {"SoundOn", [] { Save::SoundSave(false); }, 0, [] { return int(Save::AnimalsSoundOn_Get()); }, 1},
        {"Graphic", [] { Save::GraphicSave(2); }, 2, [] { return Save::Graphic_Get(); }, 2},
        {"Goose_paddock", [] { Save::Goose_paddockSave(true); }, 1,
         [] { return int(Save::Goose_paddock_Get()); }, 0},
        {"Goat_paddock", [] { Save::Goat_paddockSave(true); }, 1,
         [] { return int(Save::Goat_paddock_Get()); }, 0},
        {"Ostrich_paddock", [] { Save::Ostrich_paddockSave(true); }, 1,
         [] { return int(Save::Ostrich_paddock_Get()); }, 0},
        {"Pig_paddock", [] { Save::Pig_paddockSave(true); }, 1, [] { return int(Save::Pig_paddock_Get()); },
         0},
        {"Cow_paddock", [] { Save::Cow_paddockSave(true); }, 1, [] { return int(Save::Cow_paddock_Get()); },
         0},
        {"Horse_paddock", [] { Save::Horse_paddockSave(true); }, 1,
         [] { return int(Save::Horse_paddock_Get()); }, 0},
        {"Sheep_paddock", [] { Save::Sheep_paddockSave(true); }, 1,
         [] { return int(Save::Sheep_paddock_Get()); }, 0},
        {"Chicken_paddock", [] { Save::Chicken_paddockSave(true); }, 1,
         [] { return int(Save::Chicken_paddock_Get()); }, 0},
    };
    for (const Case& c : cases) {
        prefs.delete_all();
        load();
        c.write();
        EXPECT_EQ(prefs.journal(), std::vector<std::string>{c.key});
        EXPECT_EQ(prefs.get_int(c.key, -1), c.stored) << c.key;
        EXPECT_EQ(c.field(), c.field_after) << c.key;
        Save::CheckSave();
        EXPECT_EQ(c.field(), c.stored) << c.key << " after the next load";
    }
}

TEST_F(SaveTest, WipeThenReloadStartsANewGame) {
    prefs.set_int("Gold", 900);
    prefs.set_int("Day", 6);
    prefs.set_int("Cow_paddock", 1);
    prefs.set_int("TutorialEnded", 1);
    prefs.set_int("REWARD", 2);
    load();

    Save::DeleteAllKeys();
    EXPECT_EQ(Save::Gold_Get(), 900) << "the copy stays until the next load";
    EXPECT_TRUE(prefs.all().empty());

    Save::CheckSave();
    for (const KeyRow& row : kKeys) EXPECT_EQ(row.field(), row.absent) << row.key;
    EXPECT_FALSE(prefs.has_key("TutorialEnded"));
    EXPECT_FALSE(prefs.has_key("REWARD"));
}

// The game controller copies the progress at its own creation, so it must find it loaded even when
// the scene lists it first.
struct ReadsGoldAtCreation : engine::Component {
    int seen = -1;
    void on_create() override { seen = Save::Gold_Get(); }
};

TEST(SaveComponent, LoadsFromTheScenesStoreBeforeDefaultOrderComponentsAreCreated) {
    engine::MemoryPreferenceStore prefs;
    prefs.set_int("Gold", 321);
    Save::Gold = 0;
    engine::Engine engine{prefs};
    {
        engine::Scene scene{engine};
        scene.begin_build();
        auto& reader = scene.create("Game_controller").add<ReadsGoldAtCreation>();
        scene.create("Save").add<Save>();
        scene.finish_build();
        EXPECT_EQ(reader.seen, 321);

        Save::Save_Gold(10);
        Save::SaveStats();
        EXPECT_EQ(prefs.get_int("Gold"), 10) << "the static operations write through the scene's store";
    }
    // With the scene gone, the binding is gone too: nothing writes into a store that may be freed.
    Save::Save_Gold(77);
    Save::SaveStats();
    EXPECT_EQ(prefs.get_int("Gold"), 10);
}

}  // namespace
