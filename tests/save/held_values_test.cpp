// Product counts, booster stocks and the grants taken are read within their ranges, whatever a
// damaged or hand-edited store holds, and counts stop at the top instead of wrapping round.
#include <gtest/gtest.h>

#include <climits>

#include "game/game_controller.h"
#include "save/save.h"
#include "support/game_fixture.h"
#include "ui/manager_ui.h"

using namespace farm;

using testing_support::GameFixture;

TEST_F(GameFixture, StoredCountsAndStocksAreReadWithinTheirRanges) {
    struct Case {
        const char* key;
        int stored, read;
    } cases[] = {
        {"Chicken_res", -5, 0},       {"Cow_res", INT_MIN, 0},          {"Goose_res", INT_MAX, INT_MAX},
        {"Feed_bust_count", -5, 0},   {"Time_bust_count", INT_MIN, 0},  {"Time_bust_count", 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        prefs.delete_all();
        start({{"Day", 3}, {c.key, c.stored}});
        frames(1);
        Game_controller& gc = controller();
        const std::string key = c.key;
        int seen = key == "Chicken_res"       ? gc.Chicken_res
                   : key == "Cow_res"         ? gc.Cow_res
                   : key == "Goose_res"       ? gc.Goose_res
                   : key == "Feed_bust_count" ? gc.feed_Bust_count
                                              : gc.time_Bust_count;
        EXPECT_EQ(seen, c.read);
    }
}

TEST_F(GameFixture, ANegativeStockDoesNotSwallowThePackBought) {
    start({{"Day", 3}, {"Gold", 1000}, {"Feed_bust_count", -5}});
    frames(1);
    Game_controller& gc = controller();
    gc.BuyFeedBust();
    EXPECT_EQ(gc.feed_Bust_count, 5);
    EXPECT_EQ(prefs.get_int("Feed_bust_count"), 5);
}

TEST_F(GameFixture, StoredGrantCountsOutOfRangeGiveNoMoreThanTwoGrants) {
    struct Case {
        const char* what;
        int day;
        const char* key;
        int stored, granted;
    } cases[] = {
        {"a negative count of later nights' grants", 3, "REWARD", -1000, 2},
        {"a count above two", 3, "REWARD", 7, 0},
        {"a negative count of the first night's grants", 1, "GoldClickCount", -1000, 2},
        {"one of the first night's taken", 1, "GoldClickCount", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.delete_all();
        start({{"Day", c.day}, {"Gold", 0}, {c.key, c.stored}});
        frames(1);
        Game_controller& gc = controller();
        Manager_UI& ui = *gc.container->Manager_ui;
        for (int press = 0; press < 5; ++press) {
            if (ui.ADS_Panel) ui.ADS_Panel->set_active(false);  // the last grant's panel is closed
            ui.Test();
        }
        EXPECT_EQ(Game_controller::gold, 50 * c.granted);
        EXPECT_EQ(prefs.get_int("Gold"), 50 * c.granted);
        // The grants taken are counted up to the last one (a count above it is left as it is).
        if (c.granted > 0) {
            EXPECT_EQ(prefs.get_int(c.key), 2);
        }
    }
}
