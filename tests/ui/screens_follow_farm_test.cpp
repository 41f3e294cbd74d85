// The screens show and fill themselves from the farm's events alone: handed a farm with no
// controller behind it, each follows the farm through a day's four modes, including the screens
// that are built hidden and so are never created before they first show.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/texts.h"
#include "game/manager_panel.h"
#include "input/input_detect.h"
#include "merge/allert_show_button.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "ui/finish_ui.h"
#include "ui/in_game_ui.h"
#include "ui/manager_ui.h"
#include "ui/result_ui.h"
#include "support/bare_farm.h"
#include "ui/switch_button.h"

using namespace farm;

namespace {

using engine::SceneObject;

// Eight screens are built by hand with only the widgets these tests read, then joined to one bare
// farm core. A test changes the farm's fields, publishes the matching event and looks at the
// visible objects and texts, so nothing but the event handlers can have updated them.
class ScreensFollowTheFarm : public ::testing::Test, protected BareFarm {
  protected:
    void SetUp() override {
        content::install_texts();
        engine::TextTable::instance().use("en");
        // The gold is static and outlives the fixture, so it is kept here and put back in
        // TearDown; otherwise one test's gold could reach the next.
        kept_gold_ = FarmState::gold;
        switch_button = &scene.create("GoldBar").add<SwitchButton>();
        switch_button->gold_earned_text = &scene.create("GoldText").add<engine::ui::Text>();
        day = &scene.create("DayHud").add<InGame_Ui>();
        day->DayTimer_text = &scene.create("DayTimerText").add<engine::ui::Text>();
        day->day_panel = &scene.create("IngamePanel");
        finish = &scene.create("FinishScreen").add<Finish_Ui>();
        finish->DayFinished.push_back(&scene.create("FinishDay").add<engine::ui::Text>());
        result = &scene.create("ResultScreen").add<Result_ui>();
        result->dayText = &scene.create("ResultDay").add<engine::ui::Text>();
        result->income_Pig_text = &scene.create("PigIncome").add<engine::ui::Text>();
        input = &scene.create("TapMarker").add<InputDetect>();
        manager = &scene.create("ManagerScreen").add<Manager_UI>();
        manager->startDayButton = &scene.create("StartDayButton").add<engine::ui::Button>();
        manager->feedCount_text = &scene.create("FeedCount").add<engine::ui::Text>();
        signs = &scene.create("ManagerPanel").add<Manager_panel>();
        badge = &scene.create("MergeAlertHolder").add<AllertShowButton>();
        badge->alertImage = &scene.create("MergeAlert");
        // The end-of-day screens are authored hidden, as in the game.
        finish->object().set_active(false);
        result->object().set_active(false);
        // This frame runs after the two screens are hidden, so they go into the tests without
        // having been created, as the real ones do.
        scene.frame(1.f / 60.f);

        // The braced list needs one element type, so a screen added here must declare its core as
        // the same pointer type as the others.
        for (auto* core_field : {&switch_button->core, &day->core, &finish->core, &result->core, &input->core,
                                 &manager->core, &signs->core, &badge->core})
            *core_field = &core;
        switch_button->listen();
        day->listen();
        // The hidden screens have to listen from here too: the event that first shows them reaches
        // them while they are still inactive.
        finish->listen();
        result->listen();
        input->listen();
        manager->listen();
        signs->listen();
        badge->listen();
    }
    void TearDown() override { FarmState::gold = kept_gold_; }

    void turn_to(FarmMode mode) {
        // The farm's mode is set before the event goes out, so a handler sees the same mode
        // whether it reads the farm or the event.
        farm.mode = mode;
        events.publish(ModeChanged{mode});
    }
    /// Which screens are on show, in a fixed order, for a readable comparison.
    std::string shown() const {
        // The names are joined by single spaces in the order of the add() calls. The whole string
        // is compared, so a screen wrongly left on fails a test just as a missing one does.
        std::string out;
        auto add = [&](const char* name, const SceneObject& o) {
            if (o.active_self()) out += std::string(out.empty() ? "" : " ") + name;
        };
        add("gold", switch_button->object());
        add("day", day->object());
        add("day-panel", *day->day_panel);
        add("finish", finish->object());
        add("result", result->object());
        add("manager", manager->object());
        add("signs", signs->object());
        return out;
    }

    // Store, engine and scene are built in this order because each is handed to the next.
    engine::MemoryPreferenceStore prefs;
    engine::Engine engine{prefs};
    engine::Scene scene{engine};
    SwitchButton* switch_button = nullptr;
    InGame_Ui* day = nullptr;
    Finish_Ui* finish = nullptr;
    Result_ui* result = nullptr;
    InputDetect* input = nullptr;
    Manager_UI* manager = nullptr;
    Manager_panel* signs = nullptr;
    AllertShowButton* badge = nullptr;
    int kept_gold_ = 0;
};

}  // namespace

TEST_F(ScreensFollowTheFarm, EachModeShowsItsOwnScreens) {
    // The fixture leaves the day display and its panel visible, so this first turn to the night
    // also proves that they get hidden.
    turn_to(FarmMode::InMenu);
    EXPECT_EQ(shown(), "gold manager signs");

    struct Step {
        const char* what;
        // The mode change alone takes away only the gold bar and locks the start button. The
        // manager screen and the signs stay until the daylight event swaps them for the day
        // display.
        std::function<void()> run;
        const char* shown;
        bool start_usable;
    } steps[] = {
        {"the day starts", [this] { turn_to(FarmMode::Ingame); }, "manager signs", false},
        {"its light comes", [this] { events.publish(DaylightCame{}); }, "day day-panel",
         false},
        {"it ends", [this] { turn_to(FarmMode::Finish); }, "day-panel finish", true},
        {"its results", [this] { turn_to(FarmMode::Result); }, "day-panel result", true},
        {"the night", [this] { turn_to(FarmMode::InMenu); }, "gold manager signs", true},
    };
    // Set by hand, so the false expected after the last step can't be just the starting value.
    input->InGame = true;
    for (const Step& s : steps) {
        // The steps build on each other: each starts from the screens the one before it left, so
        // their order is part of the test.
        s.run();
        EXPECT_EQ(shown(), s.shown) << s.what;
        EXPECT_EQ(manager->startDayButton->interactable, s.start_usable) << s.what;
    }
    EXPECT_FALSE(input->InGame) << "taps are the manager mode's once the day has ended";
}

TEST_F(ScreensFollowTheFarm, TheScreensFillTheirFiguresFromTheFarm) {
    farm.day = 3;
    farm.day_length = 90;
    farm.timer = 25.f;
    farm.count[kind_index(AnimalKind::Pig)] = 4;

    turn_to(FarmMode::Ingame);
    // The timer counts up and the text shows what is left: 90 - 25 = 65 seconds, which is 01:05.
    EXPECT_EQ(day->DayTimer_text->text, "01:05") << "the time left as the day starts";
    farm.timer = 85.5f;
    // The event carries no time, so the display has to read the farm: 90 - 85.5 = 4.5 seconds, cut
    // to 00:04 and not rounded up.
    events.publish(DayClockMoved{});
    EXPECT_EQ(day->DayTimer_text->text, "00:04");

    turn_to(FarmMode::Finish);
    EXPECT_TRUE(finish->object().active_self());
    EXPECT_EQ(finish->DayFinished[0]->text, "3");

    turn_to(FarmMode::Result);
    EXPECT_EQ(result->dayText->text, "Day 3 Results");
    events.publish(ResultsCounted{farm.count});
    EXPECT_EQ(result->income_Pig_text->text, "4") << "the animals home are the day's products";

    // Nothing else in the test holds 212, so the label must take the sum from the event itself.
    events.publish(GoldChanged{212});
    EXPECT_EQ(switch_button->gold_earned_text->text, "212");
    events.publish(BoosterStocksCounted{7, 1});
    // The two stocks differ, 7 and 1, so mixing them up would show: the feed text takes the first.
    EXPECT_EQ(manager->feedCount_text->text, "7");
    events.publish(HerdCounted{farm.count});
    EXPECT_EQ(signs->Pig_count, 4);
}

TEST_F(ScreensFollowTheFarm, TheMergeBadgeShowsAtNightOnlyWhileProductsWait) {
    // Going from 0 to 2 and back to 0 checks both directions. The mode is the night each time, so
    // the badge must be worked out again at every event, not only when the mode changes.
    for (int waiting : {0, 2, 0}) {
        farm.res[kind_index(AnimalKind::Chicken)] = waiting;
        turn_to(FarmMode::InMenu);
        EXPECT_EQ(badge->alertImage->active_self(), waiting > 0) << waiting << " waiting";
    }
    // With every product placed, the badge goes.
    badge->alertImage->set_active(true);
    events.publish(ProductsAllPlaced{});
    EXPECT_FALSE(badge->alertImage->active_self());
}
