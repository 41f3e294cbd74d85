// The farm's commands: each action changes the state, reaches the store in one write with the
// keys it owns, and only then tells its subscribers what changed; a refusal changes nothing.
#include "save/farm_commands.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/prefs.h"
#include "save/save.h"

using namespace farm;

namespace {

using Purchase = FarmCommands::Purchase;
using Written = BoardFiles::Written;

/// A board that writes an action's keys with its own mark in one write of the store, as the
/// board's transaction does; a write it is told to keep fails in the store (the values wait for
/// a retry), and an unchanged one writes nothing.
class TestBoard : public BoardFiles {
  public:
    explicit TestBoard(engine::MemoryPreferenceStore& prefs) : prefs_(prefs) {}

    Written outcome = Written::Saved;
    Batch last;  // what the last write carried, the mark left out

    Written write(const Batch& progress) override {
        if (outcome == Written::Unchanged) return outcome;
        Batch batch = progress;
        batch.push_back(saved_keys::entry(saved_keys::MergeBoardPending, 2));
        prefs_.set_failing(outcome == Written::Kept);
        prefs_.set_ints(batch);
        prefs_.set_failing(false);
        last = progress;
        return outcome;
    }

  private:
    engine::MemoryPreferenceStore& prefs_;
};

class FarmCommandsTest : public testing::Test {
  protected:
    void SetUp() override {
        Save::Bind(&prefs);
        kept_gold_ = FarmState::gold;
        kept_saved_gold_ = Save::Gold_Get();
        kept_saved_eggs_ = Save::res_of(AnimalKind::Chicken);
        // What a subscriber hears, each line written with the store's gold at that moment.
        subs_.push_back(events.subscribe<GoldChanged>([this](const GoldChanged& e) {
            heard.push_back("gold " + std::to_string(e.gold) + " stored " +
                            std::to_string(prefs.get_int("Gold")));
        }));
        subs_.push_back(events.subscribe<KindBought>(
            [this](const KindBought& e) { heard.push_back("kind " + std::string(kind_name(e.kind))); }));
        subs_.push_back(events.subscribe<AnimalBought>([this](const AnimalBought& e) {
            heard.push_back("animal " + std::string(kind_name(e.kind)) + " " + std::to_string(e.count));
        }));
        subs_.push_back(events.subscribe<BoosterBought>([this](const BoosterBought& e) {
            heard.push_back(std::string(e.booster == Booster::Feed ? "feed " : "time ") +
                            std::to_string(e.stock));
        }));
        subs_.push_back(events.subscribe<BoardSaved>([this](const BoardSaved&) { heard.push_back("board saved"); }));
        subs_.push_back(events.subscribe<ProductSold>(
            [this](const ProductSold& e) { heard.push_back("sold " + std::to_string(e.price)); }));
        subs_.push_back(events.subscribe<BoardClosed>([this](const BoardClosed&) { heard.push_back("closed"); }));
    }
    void TearDown() override {
        Save::Bind(nullptr);
        FarmState::gold = kept_gold_;
        Save::Save_Gold(kept_saved_gold_);
        Save::res_of(AnimalKind::Chicken) = kept_saved_eggs_;
    }

    engine::MemoryPreferenceStore prefs;
    FarmState farm;
    FarmEvents events;
    FarmCommands commands{farm, events};
    std::vector<std::string> heard;

  private:
    std::vector<Subscription> subs_;
    int kept_gold_ = 0;
    int kept_saved_gold_ = 0;
    int kept_saved_eggs_ = 0;
};

}  // namespace

TEST_F(FarmCommandsTest, APurchaseIsOneWriteThenItsEventsAndARefusalChangesNothing) {
    const AnimalKind hen = AnimalKind::Chicken;
    using Act = std::function<Purchase(FarmCommands&)>;
    const Act paddock = [&](FarmCommands& c) { return c.buy_paddock(hen, 30); };
    const Act animal = [&](FarmCommands& c) { return c.buy_animal(hen, 10, 10); };
    const Act feed = [&](FarmCommands& c) { return c.buy_booster(Booster::Feed, 5, 40); };
    struct Case {
        const char* what;
        int gold;
        int count;       // chickens owned before
        int feed_stock;  // feed boosters before
        const Act& act;
        Purchase result;
        int gold_after, count_after, feed_after;
        int writes;                        // calls that reached the store
        std::vector<std::string> written;  // keys the one write must hold, beyond the progress
        std::vector<std::string> heard;
    };
    // One row per case.
    // clang-format off
    const Case cases[] = {
        {"a paddock bought", 100, 0, 0, paddock, Purchase::Bought, 70, 0, 0, 1, {"Chicken_paddock"},
         {"gold 70 stored 70", "kind Chicken"}},
        {"a paddock refused still saves", 29, 0, 0, paddock, Purchase::NoGold, 29, 0, 0, 1, {}, {}},
        {"an animal bought", 10, 2, 0, animal, Purchase::Bought, 0, 3, 0, 1, {},
         {"gold 0 stored 0", "animal Chicken 3"}},
        {"an animal short of gold", 9, 2, 0, animal, Purchase::NoGold, 9, 2, 0, 1, {}, {}},
        {"an animal past the most", 500, 10, 0, animal, Purchase::Full, 500, 10, 0, 1, {}, {}},
        {"a feed pack bought", 40, 0, 1, feed, Purchase::Bought, 0, 0, 6, 1, {},
         {"gold 0 stored 0", "feed 6"}},
        {"a booster short of gold writes nothing", 39, 0, 1, feed, Purchase::NoGold, 39, 0, 1, 0, {}, {}},
        {"a full stock takes no pack and no gold", 500, 0, INT_MAX - 4, feed, Purchase::Full, 500, 0,
         INT_MAX - 4, 0, {}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.delete_all();
        prefs.clear_journal();
        heard.clear();
        const int writes_before = prefs.writes();
        FarmState::gold = c.gold;
        farm.count[kind_index(hen)] = c.count;
        farm.feed_boosters = c.feed_stock;
        farm.saves = 0;

        EXPECT_EQ(c.act(commands), c.result);
        EXPECT_EQ(FarmState::gold, c.gold_after);
        EXPECT_EQ(farm.count[kind_index(hen)], c.count_after);
        EXPECT_EQ(farm.feed_boosters, c.feed_after);
        EXPECT_EQ(prefs.writes() - writes_before, c.writes);
        EXPECT_EQ(farm.saves, c.writes);
        if (c.writes == 1) {
            // The progress as it now stands, and the action's own keys, in that one write.
            EXPECT_EQ(prefs.get_int("Gold", -1), c.gold_after);
            EXPECT_EQ(prefs.get_int("Chicken_count", -1), c.count_after);
            EXPECT_EQ(prefs.get_int("Feed_bust_count", -1), c.feed_after);
            for (const std::string& key : c.written) EXPECT_EQ(prefs.get_int(key, -1), 1) << key;
        }
        if (c.written.empty()) {
            EXPECT_FALSE(prefs.has_key("Chicken_paddock"));
        }
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(FarmCommandsTest, AGrantIsPaidAndCountedInOneWrite) {
    struct Case {
        const char* what;
        const saved_keys::Key& counter;
        int gold, gold_after;
    } cases[] = {
        {"the first night's grant", saved_keys::GoldClickCount, 75, 125},
        {"a later night's grant, with gold near the most", saved_keys::REWARD, INT_MAX - 10, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.delete_all();
        heard.clear();
        const int writes_before = prefs.writes();
        FarmState::gold = c.gold;
        commands.grant(50, c.counter, 2);
        EXPECT_EQ(FarmState::gold, c.gold_after);
        EXPECT_EQ(prefs.writes() - writes_before, 1);
        EXPECT_EQ(prefs.get_int(saved_keys::name_of(c.counter), -1), 2);
        EXPECT_EQ(heard, (std::vector<std::string>{"gold " + std::to_string(c.gold_after) + " stored " +
                                                   std::to_string(c.gold_after)}));
    }
}

TEST_F(FarmCommandsTest, TheDaysEndTurnsTheHerdIntoProductsInOneWriteThenTellsOfThem) {
    const AnimalKind hen = AnimalKind::Chicken, pig = AnimalKind::Pig;
    farm.count[kind_index(hen)] = 3;
    farm.res[kind_index(hen)] = 2;
    farm.count[kind_index(pig)] = 4;
    farm.res[kind_index(pig)] = INT_MAX - 1;  // a stored count near the most holds there
    farm.day = 5;
    farm.time_boosters = 1;
    farm.saves = 0;
    std::vector<std::string> told;
    Subscription made = events.subscribe<ProductsMade>([&](const ProductsMade& e) {
        told.push_back("made " + std::to_string(e.made[kind_index(hen)]) + " stored " +
                       std::to_string(prefs.get_int("Chicken_res")));
    });
    const int writes_before = prefs.writes();
    commands.end_day();
    EXPECT_EQ(farm.res[kind_index(hen)], 5);
    EXPECT_EQ(farm.res[kind_index(pig)], INT_MAX);
    EXPECT_EQ(prefs.writes() - writes_before, 1) << "the day is one write";
    EXPECT_EQ(farm.saves, 1);
    EXPECT_EQ(prefs.get_int("Pig_res"), INT_MAX);
    EXPECT_EQ(prefs.get_int("Day"), 5);
    EXPECT_EQ(prefs.get_int("Time_bust_count", -1), 1);
    EXPECT_EQ(told, (std::vector<std::string>{"made 3 stored 5"})) << "told once the store holds it";
}

TEST_F(FarmCommandsTest, ASaleAndACloseWriteTheBoardWithTheGoldAndProductsThenPublish) {
    const AnimalKind hen = AnimalKind::Chicken;
    enum class Act { Sell, Close };
    struct Case {
        const char* what;
        Act act;
        Written outcome;
        bool result;
        int writes;  // calls that reached the store
        int saves;   // writes of the whole progress
        std::vector<std::string> heard;
    };
    // clang-format off
    const Case cases[] = {
        {"a sale on the disk", Act::Sell, Written::Saved, true, 1, 0,
         {"board saved", "gold 30 stored 30", "sold 20"}},
        // The object is gone from the board: the gold is the player's, and the next close writes it.
        {"a sale the store keeps waiting", Act::Sell, Written::Kept, false, 1, 0,
         {"gold 30 stored 30", "sold 20"}},
        {"a close on the disk, then the whole progress", Act::Close, Written::Saved, true, 2, 1,
         {"board saved", "closed"}},
        {"a close of an unchanged read-only board", Act::Close, Written::Unchanged, true, 1, 1,
         {"board saved", "closed"}},
        {"a close the store keeps waiting stays open", Act::Close, Written::Kept, false, 1, 0, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.delete_all();
        heard.clear();
        FarmState::gold = 10;
        farm.res[kind_index(hen)] = 3;
        farm.saves = 0;
        Save::res_of(hen) = 3;
        Save::Save_Gold(10);
        PerKind<int> products{};
        products[kind_index(hen)] = 1;  // two of the three are on the board
        TestBoard board(prefs);
        board.outcome = c.outcome;
        const int writes_before = prefs.writes();

        const bool result = c.act == Act::Sell ? commands.sell(20, products, board)
                                               : commands.close_board(products, board);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(FarmState::gold, c.act == Act::Sell ? 30 : 10);
        EXPECT_EQ(prefs.writes() - writes_before, c.writes);
        EXPECT_EQ(farm.saves, c.saves);
        EXPECT_EQ(heard, c.heard);
        if (c.outcome != Written::Unchanged) {
            // The board's one write carries the gold and every kind's products beside the board.
            ASSERT_EQ(board.last.size(), 1u + kKindCount);
            EXPECT_EQ(board.last[0], saved_keys::entry(saved_keys::Gold, FarmState::gold));
            EXPECT_EQ(prefs.get_int("Chicken_res", -1), 1);
        }
        // The farm and its saved copy follow only a write that reached the disk.
        EXPECT_EQ(farm.res[kind_index(hen)], c.outcome == Written::Saved ? 1 : 3);
        EXPECT_EQ(Save::res_of(hen), c.outcome == Written::Saved ? 1 : 3);
        EXPECT_EQ(Save::Gold_Get(), c.outcome == Written::Saved ? FarmState::gold : 10);
    }
}

TEST_F(FarmCommandsTest, ASaleTheStoreCouldNotTakeIsWrittenByTheNextClose) {
    FarmState::gold = 10;
    PerKind<int> products{};
    TestBoard board(prefs);
    board.outcome = Written::Kept;
    EXPECT_FALSE(commands.sell(20, products, board));
    EXPECT_TRUE(prefs.write_pending());

    board.outcome = Written::Saved;
    heard.clear();
    EXPECT_TRUE(commands.close_board(products, board));
    EXPECT_FALSE(prefs.write_pending());
    EXPECT_EQ(prefs.get_int("Gold", -1), 30);
    EXPECT_EQ(Save::Gold_Get(), 30);
    EXPECT_EQ(heard, (std::vector<std::string>{"board saved", "closed"}));
}
