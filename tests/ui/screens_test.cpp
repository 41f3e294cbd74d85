#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "content/economy.h"
#include "herd/animal_paddock.h"
#include "platform/engine.h"
#include "support/game_fixture.h"
#include "ui/finish_ui.h"
#include "ui/in_game_ui.h"
#include "ui/manager_ui.h"
#include "ui/result_ui.h"
#include "ui/switch_button.h"

using namespace farm;

using testing_support::GameFixture;

TEST(DayTimerText, CutsWholeSecondsAndPadsTheMinutes) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{125.f, "02:05"}, {60.f, "01:00"}, {59.f, "00:59"}, {9.7f, "00:09"}, {0.f, "00:00"},
                 {90.f, "01:30"}, {600.f, "010:00"}, {-0.01f, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(InGame_Ui::FormatRemaining(c.seconds), c.text) << c.seconds;
}

TEST_F(GameFixture, TheRewardButtonPaysTwiceOnDayOneAndTwiceForTheWholeGameAfterIt) {
    struct Case {
        int day;
        int stored_reward;  // -1: no key
        int presses;
        int gold_gained;
    } cases[] = {{0, -1, 3, 0}, {1, -1, 3, 100}, {2, -1, 3, 100}, {2, 2, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << ", REWARD " << c.stored_reward);
        prefs.delete_all();
        if (c.stored_reward >= 0) prefs.set_int("REWARD", c.stored_reward);
        start({{"Day", c.day}, {"Gold", 10}});
        frames(1);
        Manager_UI& ui = *controller().container->Manager_ui;
        for (int i = 0; i < c.presses; ++i) {
            ui.Test();
            seconds(2.2);  // the reward panel shows for two seconds
        }
        EXPECT_EQ(Game_controller::gold, 10 + c.gold_gained);
        if (c.day >= 2) {
            EXPECT_EQ(prefs.get_int("REWARD", 0), c.stored_reward >= 0 ? c.stored_reward : 2);
        }
    }
}

TEST_F(GameFixture, EachRewardIsPaidAndCountedAtItsPressAndNeverAgain) {
    // After day 1: presses while the panel shows pay nothing more, and the store holds the gold
    // with the raised count from the press on.
    start({{"Day", 3}, {"Gold", 75}});
    frames(1);
    Manager_UI& ui = *controller().container->Manager_ui;
    for (int i = 0; i < 11; ++i) {
        ui.Test();
        frames(2);
    }
    EXPECT_EQ(Game_controller::gold, 125);
    EXPECT_EQ(prefs.get_int("Gold"), 125) << "paid at the press, not after the panel";
    EXPECT_EQ(prefs.get_int("REWARD"), 1) << "counted in the same write";

    // The day starts while the second grant's panel shows: the grant stays paid, and the panel
    // does not come back with the next night.
    seconds(2.2);
    ui.Test();
    ASSERT_TRUE(ui.ADS_Panel->active_self());
    controller().SwitchState();
    seconds(1.5);
    EXPECT_EQ(prefs.get_int("Gold"), 175);
    EXPECT_EQ(prefs.get_int("REWARD"), 2);
    EXPECT_FALSE(ui.ADS_Panel->active_self());

    // The first night's two grants are stored with their count: a restart does not pay them again.
    prefs.delete_all();
    start({{"Day", 1}, {"Gold", 10}});
    frames(1);
    controller().container->Manager_ui->Test();
    controller().container->Manager_ui->Test();
    EXPECT_EQ(prefs.get_int("Gold"), 110);
    start();
    frames(1);
    controller().container->Manager_ui->Test();
    EXPECT_EQ(Game_controller::gold, 110);
}

TEST_F(GameFixture, EveryTextThatQuotesAGrantSaysWhatAGrantPays) {
    start({{"Day", 3}, {"Gold", 0}});
    frames(1);
    const int grant = content::farm_numbers().grant;
    // The reward button, its panel and the booster walkthrough's first two pages quote it.
    for (const char* name : {"RewardButtonLabel", "RewardPanelText", "BoosterTutorialStep0Text",
                             "BoosterTutorialStep1Text"}) {
        engine::SceneObject* o = scene().find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_NE(o->get<engine::ui::Text>()->text.find("+" + std::to_string(grant)), std::string::npos) << name;
    }
    // And no text of the manager screen or the walkthroughs quotes another sum.
    const std::regex sum(R"(\+(\d+))");
    for (const char* screen : {"ManagerScreen", "Tutorials"}) {
        engine::SceneObject* root = scene().find(screen);
        ASSERT_NE(root, nullptr) << screen;
        for (engine::ui::Text* t : root->get_all_in_children<engine::ui::Text>(true))
            for (std::sregex_iterator m(t->text.begin(), t->text.end(), sum), end; m != end; ++m)
                EXPECT_EQ(std::stoi((*m)[1]), grant) << t->object().name << ": " << t->text;
    }

    controller().container->Manager_ui->Test();
    EXPECT_EQ(Game_controller::gold, grant);
}

TEST_F(GameFixture, FinishAndResultScreensShowTheDay) {
    start({{"Chicken_count", 3}, {"Goose_count", 2}, {"Day", 3}});
    frames(2);
    Game_controller& gc = controller();
    AnimalPaddock& chickens = *gc.container->Chicken_paddock;
    AnimalPaddock& geese = *gc.container->Goose_paddock;
    Finish_Ui& finish = *gc.scene().find_first<Finish_Ui>();

    finish.WinDay();
    EXPECT_TRUE(finish.WinPanel->active_self());
    EXPECT_EQ(finish.Die_Chicken_text->text, "3/3");
    EXPECT_EQ(finish.Die_Goose_text->text, "2/2");
    EXPECT_EQ(finish.Die_Cow_text->text, "0/0") << "a kind with no animals";

    // One chicken went out and did not come back.
    chickens.OpenGate();
    chickens.AnimalLeft(*chickens.In_Side_animals.front());
    finish.LoseDay({0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_TRUE(finish.LosePanel->active_self());
    EXPECT_FALSE(finish.WinPanel->active_self());
    EXPECT_EQ(finish.Die_Chicken_text->text, "2/3");

    Result_ui& result = *gc.scene().find_first<Result_ui>();
    result.DisplayCurrentDay(4);
    EXPECT_EQ(result.dayText->text, "Day 4 Results");
    int before = gc.Goose_res;
    result.Gold_earned({2, 0, 0, 0, 0, 0, 0, 2});
    EXPECT_EQ(result.income_Goose_text->text, "2");
    EXPECT_EQ(result.income_Cow_text->text, "0");
    EXPECT_EQ(gc.Goose_res, before) << "only shown: the day's end granted them";
    (void)geese;
}
