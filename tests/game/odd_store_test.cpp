// A damaged or hand-edited store: the game starts with sane values, and no arithmetic on what it
// read wraps round.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "content/economy.h"
#include "herd/animal_paddock.h"
#include "platform/engine.h"
#include "platform/text_table.h"
#include "platform/log.h"
#include "support/game_fixture.h"
#include "ui/manager_ui.h"
#include "ui/save_notice.h"

using namespace farm;

using testing_support::GameFixture;

TEST_F(GameFixture, StoredValuesOutOfRangeStartASaneGame) {
    const int most = content::animal_maxima().Chicken;
    struct Case {
        const char* what;
        int stored_count, stored_day;
        int count, day;
    } cases[] = {
        {"a negative count is none", -5, 2, 0, 2},
        {"a count over the maximum is the maximum", 100000, 2, most, 2},
        {"a count within the maximum stays", 3, 2, 3, 2},
        {"a negative day is the first", 1, -5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.delete_all();
        start({{"Chicken_count", c.stored_count}, {"Chicken_paddock", 1}, {"Day", c.stored_day}});
        frames(1);
        Game_controller& gc = controller();
        EXPECT_EQ(gc.Chicken_count, c.count);
        EXPECT_EQ(gc.Day, c.day);
        EXPECT_EQ(static_cast<int>(gc.container->Chicken_paddock->In_Side_animals.size()), c.count);
        if (c.count != c.stored_count) {
            auto lines = engine::Log::instance().last(200);
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.find("out of range") != std::string::npos; }))
                << "the change is logged";
        }
    }
}

TEST_F(GameFixture, GoldProductsAndStocksHoldAtTheTopInsteadOfWrapping) {
    start({{"Gold", INT_MAX}, {"Day", 3}, {"Chicken_res", INT_MAX}, {"Chicken_count", 2}, {"Chicken_paddock", 1},
           {"Feed_bust_count", INT_MAX - 2}});
    frames(1);
    Game_controller& gc = controller();
    gc.container->Manager_ui->Test();  // a reward on top of the most gold there is
    EXPECT_EQ(Game_controller::gold, INT_MAX);
    EXPECT_EQ(prefs.get_int("Gold"), INT_MAX);

    // A feed pack would overflow the stock: refused, and the gold stays.
    gc.BuyFeedBust();
    EXPECT_EQ(gc.feed_Bust_count, INT_MAX - 2);
    EXPECT_EQ(Game_controller::gold, INT_MAX);

    // The day's products on top of the most there can be.
    gc.Day = INT_MAX;
    gc.SwitchState();  // the day starts
    seconds(2.0);
    gc.DayIsActive = true;
    gc.timer = static_cast<float>(gc.Day_length);  // and runs out
    seconds(3.0);
    ASSERT_EQ(gc.state, Game_controller::State::Finish);
    EXPECT_EQ(gc.Chicken_res, INT_MAX);
    EXPECT_EQ(gc.Day, INT_MAX);
}

TEST_F(GameFixture, AWriteThatFailsIsShownUntilItReachesTheStore) {
    start({{"Gold", 500}});
    frames(1);
    Game_controller& gc = controller();
    engine::SceneObject* notice = scene().find("SaveNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->active_self());

    prefs.set_failing(true);  // the disk is full
    gc.BuePaddock(7);
    frames(2);
    EXPECT_TRUE(notice->active_self());
    EXPECT_EQ(scene().find("SaveNoticeText")->get<engine::ui::Text>()->text, engine::text(Save_notice::kWriteFailedId));

    prefs.set_failing(false);  // space was freed: the next retry goes through
    seconds(Save_notice::kRetryEvery + 0.5);
    EXPECT_FALSE(prefs.write_pending());
    EXPECT_FALSE(notice->active_self());
    EXPECT_EQ(prefs.get_int("Chicken_paddock"), 1);
}
