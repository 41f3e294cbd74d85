/*
 * Drives a built game scene through the start, run and end of a day and checks which hints, panels
 * and flags appear on the way. Tests seed the store through start(), let game time pass with
 * frames() or seconds(), and set the controller's public fields or call the tutorial's methods in
 * place of a player's taps. DayIsActive links them: the start flight sets it on later days,
 * closing a tutorial panel sets it on the first two, and the timer running out or the paddocks
 * shutting clears it.
 */
#include <gtest/gtest.h>

#include "herd/animal_paddock.h"
#include "herd/player.h"
#include "input/camera_animation.h"
#include "input/camera_move.h"
#include "input/input_detect.h"
#include "support/game_fixture.h"
#include "tutorials/bust_tutorial.h"
#include "tutorials/in_game_tutorial.h"
#include "ui/finish_ui.h"

using namespace farm;

using testing_support::GameFixture;
using GameState = Game_controller::State;

namespace {

// The case rows and hints_of both fill this by position, and every field is a bool, so reordering
// the fields would swap expectations without a compile error.
struct Hints {
    bool start_game, swipe, finger, start_day, merge;
};

// A hint whose reference is empty counts as hidden, so it shows up as a failed expectation and not
// as a null dereference.
Hints hints_of(Game_controller& gc) {
    auto on = [](const engine::Ref<engine::SceneObject>& o) { return o && o->active_self(); };
    return {on(gc.container->inGameTutorial->StartGame_Tutorial), on(gc.fingerSwipe_tutorial),
            on(gc.finger_tutorial), on(gc.fingerStartDay_tutorial), on(gc.MergeAnim)};
}

}  // namespace

// The rows walk through the early game: on day 0 the finger stays up with no chicken or one, on
// day 1 either the merge hint or the booster walkthrough comes up but not both, and on day 2
// nothing is left. A stored time booster moves the walkthrough from step 0 to step 6.
TEST_F(GameFixture, TheGuidanceHintsFitTheSavedProgress) {
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, int>> stored;
        Hints expected;
        int booster_step;  // step of the booster walkthrough shown afterwards, -1 none
    } cases[] = {
        {"fresh game: the welcome and the finger at the chicken sign", {}, {true, false, true, false, false}, -1},
        {"chicken paddock bought", {{"Chicken_paddock", 1}}, {false, false, true, false, false}, -1},
        {"one chicken", {{"Chicken_count", 1}, {"Chicken_paddock", 1}}, {false, false, true, false, false}, -1},
        {"second night with two products", {{"Day", 1}, {"Chicken_res", 2}, {"Chicken_count", 2}},
         {false, false, false, false, true}, -1},
        {"second night, products placed, no booster", {{"Day", 1}, {"Chicken_count", 2}},
         {false, false, false, false, false}, 0},
        {"second night, products placed, a time booster", {{"Day", 1}, {"Chicken_count", 2}, {"Time_bust_count", 1}},
         {false, false, false, false, false}, 6},
        {"third day", {{"Day", 2}, {"Chicken_count", 2}}, {false, false, false, false, false}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keys a row leaves out must be absent, not left over: the fourth row stores Chicken_res 2
        // and expects the merge hint, while the fifth stores none and expects no hint.
        prefs.delete_all();
        start(c.stored);
        frames(1);
        Game_controller& gc = controller();
        // Called directly so that a row needs one frame and not the three seconds of the opening.
        gc.AcivateFingerTutorial();
        Hints h = hints_of(gc);
        EXPECT_EQ(h.start_game, c.expected.start_game);
        EXPECT_EQ(h.swipe, c.expected.swipe);
        EXPECT_EQ(h.finger, c.expected.finger);
        EXPECT_EQ(h.start_day, c.expected.start_day);
        EXPECT_EQ(h.merge, c.expected.merge);
        // Keeps the index of the last active step, so with several active the highest wins; -1
        // stays when none is.
        int shown = -1;
        auto& steps = Bust_tutorial::_instance->tutorials;
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (steps[i]->active_self()) shown = static_cast<int>(i);
        EXPECT_EQ(shown, c.booster_step);
    }
}

// 2.9 s is just short of the wait and 3.2 s just past it, which pins the delay from both sides.
TEST_F(GameFixture, TheOpeningShowsTheHintsThreeSecondsIn) {
    start();
    seconds(2.9);
    EXPECT_FALSE(hints_of(controller()).start_game);
    seconds(0.3);
    EXPECT_TRUE(hints_of(controller()).start_game);
}

TEST_F(GameFixture, TheDayTimerEndsOnlyWhenStrictlyPastTheDayLength) {
    start({{"Chicken_count", 1}, {"Day", 5}});
    frames(1);
    Game_controller& gc = controller();
    gc.state = GameState::Ingame;
    gc.Day_length = 10;
    gc.DayIsActive = true;
    // One clock step short of 10, so the next frame lands on the length itself and the one after
    // is the first to pass it.
    gc.timer = 10.f - clock_step();
    frames(1);  // reaches exactly the length
    EXPECT_FLOAT_EQ(gc.timer, 10.f);
    EXPECT_TRUE(gc.DayIsActive) << "at exactly the length the day goes on";
    frames(1);
    EXPECT_FALSE(gc.DayIsActive);
    // The timer goes back to zero as the day ends, so the next day does not begin with this one's
    // time.
    EXPECT_EQ(gc.timer, 0.f);
}

TEST_F(GameFixture, TheDayEndsEarlyWhenTheOnlyBoughtPaddockShuts) {
    start({{"Chicken_count", 1}, {"Day", 5}});
    frames(1);
    Game_controller& gc = controller();
    gc.SwitchState();
    seconds(1.2);
    gc.DayIsActive = true;
    AnimalPaddock& paddock = *gc.container->Chicken_paddock;
    paddock.StartDay();
    Player& chicken = *paddock.In_Side_animals.front();
    chicken.ResetAnimal();  // back home, no longer on its run out, which the gate would wait for
    // Leaving and then entering makes the paddock see its only animal come home, which is what
    // sets off its closing.
    paddock.AnimalLeft(chicken);
    paddock.AnimalEntered(chicken);
    // Closing takes 1 s after the animal is in, and the finish screen 2.7 s more; the two waits
    // here, 1.1 s and 2.8 s, each clear one of them.
    seconds(1.1);
    EXPECT_TRUE(paddock.IsClosed);
    EXPECT_FALSE(gc.DayIsActive) << "every other paddock counts as closed";
    seconds(2.8);
    EXPECT_EQ(gc.state, GameState::Finish);
}

TEST_F(GameFixture, TheDayStartFlightArmsTheDayAndStartsTheTimerFromTheThirdDay) {
    for (int day : {0, 1, 2}) {
        SCOPED_TRACE(day);
        prefs.delete_all();
        start({{"Chicken_count", 2}, {"Day", day}});
        // Lets the opening, with its hints at three seconds, play out before the day is started.
        seconds(3.5);
        Game_controller& gc = controller();
        InputDetect& input = *gc.container->inputMouse;
        gc.SwitchState();
        seconds(1.5);
        EXPECT_FALSE(input.InGame) << "taps during the flight are handled as in the manager mode";
        seconds(2.0);
        EXPECT_TRUE(input.InGame);
        EXPECT_TRUE(gc.container->Chicken_paddock->dayIsActive);
        // Days 0 and 1 leave the timer stopped behind their own panel, with input ignored; day 2
        // has no panel, so the flight itself sets the timer going.
        EXPECT_EQ(gc.DayIsActive, day >= 2);
        InGameTutorial& t = *gc.container->inGameTutorial;
        EXPECT_EQ(t.StartFirstDay_Tutorial_panel->active_self(), day == 0);
        EXPECT_EQ(t.StartSecondtDay_Tutorial_panel_1->active_self(), day == 1);
        EXPECT_EQ(input.ignores_input(), day < 2);
    }
}

TEST_F(GameFixture, TheFirstDayPanelTurnsItsPagesAndItsLastOkStartsTheTimer) {
    start({{"Chicken_count", 2}});
    frames(1);
    Game_controller& gc = controller();
    InGameTutorial& t = *gc.container->inGameTutorial;
    t.RightPage();
    EXPECT_EQ(t.pageIndex, 0) << "the arrows do nothing while the panel is hidden";
    t.StartFirstDayTutor(true);
    ASSERT_EQ(t.StartFirstDay_Tutorial_pages.size(), 3u);
    EXPECT_FALSE(t.LeftButton.front()->active_self());
    t.OkButtonFirstDay();
    EXPECT_EQ(t.pageIndex, 1) << "OK on the first page turns to the next";
    EXPECT_TRUE(t.StartFirstDay_Tutorial_panel->active_self());
    t.RightPage();
    EXPECT_EQ(t.pageIndex, 2);
    EXPECT_FALSE(t.RightButton.front()->active_self()) << "the last page hides the right arrow";
    EXPECT_TRUE(t.StartFirstDay_Tutorial_pages[2]->active_self());
    EXPECT_FALSE(t.StartFirstDay_Tutorial_pages[1]->active_self());
    EXPECT_FALSE(gc.DayIsActive);
    // Page 2 is the last of three, so OK now closes the panel, starts the timer and lets input
    // through again, where on page 0 it only turned the page.
    t.OkButtonFirstDay();
    EXPECT_FALSE(t.StartFirstDay_Tutorial_panel->active_self());
    EXPECT_TRUE(gc.DayIsActive);
    EXPECT_FALSE(gc.container->inputMouse->ignores_input());
}

TEST_F(GameFixture, ClosingTheSecondDayPanelStartsTheTimerButTheFollowUpDoesNot) {
    start({{"Chicken_count", 2}, {"Day", 1}});
    frames(1);
    Game_controller& gc = controller();
    InGameTutorial& t = *gc.container->inGameTutorial;
    // The follow-up panel goes first, while DayIsActive is still false; after the other panel has
    // set the flag, this check could no longer tell whether the follow-up leaves it alone.
    t.StartSecondDayTutor_2(true);
    t.Exit(*t.StartSecondtDay_Tutorial_panel_2);
    EXPECT_FALSE(gc.DayIsActive);
    t.StartSecondDayTutor_1(true);
    t.Exit(*t.StartSecondtDay_Tutorial_panel_1);
    EXPECT_TRUE(gc.DayIsActive);
}

TEST_F(GameFixture, OkOnTheEndOfFirstDayPanelShowsTheFinishScreen) {
    start({{"Chicken_count", 2}});
    frames(1);
    Game_controller& gc = controller();
    InGameTutorial& t = *gc.container->inGameTutorial;
    t.EndFirstDayTutor(true);
    t.OkButton(*t.EndFirstDay_Tutorial);
    EXPECT_FALSE(t.EndFirstDay_Tutorial->active_self());
    EXPECT_TRUE(gc.scene().find_first<Finish_Ui>()->object().active_self());
}
