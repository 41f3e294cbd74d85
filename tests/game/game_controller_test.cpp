/*
 * Follows the game controller from start-up through a whole cycle of manager mode, day, finish and
 * result, and checks what is read from and written to the store. SwitchState() moves the state on
 * by hand except from day to finish, which comes by itself after the day has ended. Screens trail
 * the state by a second or more, so the tests let game time pass before looking at them. Stored
 * values have to be in place before start(), since they are read at start-up.
 */
#include <gtest/gtest.h>

#include "audio/music.h"
#include "herd/animal_paddock.h"
#include "herd/player.h"
#include "support/game_fixture.h"
#include "tutorials/in_game_tutorial.h"
#include "ui/finish_ui.h"
#include "ui/in_game_ui.h"
#include "ui/manager_ui.h"
#include "ui/result_ui.h"

using namespace farm;

using testing_support::GameFixture;
using GameState = Game_controller::State;

namespace {

// Counts over the whole scene and not per paddock, so an animal spawned outside the expected
// paddocks is noticed too.
int animals_in(engine::Scene& s) { return static_cast<int>(s.find_all<Player>().size()); }

}  // namespace

TEST_F(GameFixture, NewGameStartsInTheManagerModeWithNothingToStart) {
    start();
    frames(2);
    Game_controller& gc = controller();
    EXPECT_EQ(Game_controller::gold, 75);
    EXPECT_EQ(gc.Day, 0);
    EXPECT_EQ(gc.state, GameState::InMenu);
    EXPECT_EQ(gc.Day_length, 0);
    EXPECT_FALSE(gc.StartDayButton->interactable);
    EXPECT_EQ(animals_in(scene()), 0);
    EXPECT_TRUE(gc.container->Manager_ui->object().active_in_hierarchy());
    EXPECT_FALSE(gc.scene().find_first<InGame_Ui>()->object().active_in_hierarchy());
    EXPECT_FALSE(gc.scene().find_first<Finish_Ui>()->object().active_in_hierarchy());
    EXPECT_FALSE(gc.scene().find_first<Result_ui>()->object().active_in_hierarchy());
    EXPECT_FALSE(gc.scene().find_first<InGame_Ui>()->day_panel->active_in_hierarchy());
}

// No paddock key is stored: geese and chickens open their paddocks by their counts alone, while
// six pig products without a pig leave the pig paddock shut. The scene must hold 3 + 2 = 5
// animals.
TEST_F(GameFixture, StartUpFromASeededStoreSpawnsTheAnimalsAndSizesTheDay) {
    start({{"Goose_count", 3}, {"Chicken_count", 2}, {"Gold", 140}, {"Day", 4}, {"Pig_res", 6}});
    frames(2);
    Game_controller& gc = controller();
    EXPECT_EQ(Game_controller::gold, 140);
    EXPECT_EQ(gc.Day, 4);
    EXPECT_EQ(gc.Pig_res, 6);
    EXPECT_TRUE(gc.container->Goose_paddock->isActive);
    EXPECT_TRUE(gc.container->Chicken_paddock->isActive);
    EXPECT_FALSE(gc.container->Pig_paddock->isActive) << "a kind without animals keeps its own flag";
    EXPECT_EQ(gc.container->Goose_paddock->In_Side_animals.size(), 3u);
    EXPECT_EQ(gc.container->Chicken_paddock->In_Side_animals.size(), 2u);
    EXPECT_EQ(animals_in(scene()), 5);
    EXPECT_EQ(gc.Day_length, gc.startLength + 4 * gc.stepPerAnimal);
    EXPECT_TRUE(gc.StartDayButton->interactable);
}

// The eight counts differ from one another and so do the eight stocks, so two kinds swapped while
// loading or saving would show.
TEST_F(GameFixture, SavedProgressSurvivesAStartUpAndASaveUnchanged) {
    std::initializer_list<std::pair<const char*, int>> stored = {
        {"Gold", 321},        {"Feed_bust_count", 4}, {"Time_bust_count", 2}, {"Day", 7},
        {"Goose_count", 1},   {"Goat_count", 2},      {"Ostrich_count", 3},   {"Pig_count", 4},
        {"Cow_count", 5},     {"Horse_count", 6},     {"Sheep_count", 7},     {"Chicken_count", 8},
        {"Goose_res", 11},    {"Goat_res", 12},       {"Ostrich_res", 13},    {"Pig_res", 14},
        {"Cow_res", 15},      {"Horse_res", 16},      {"Sheep_res", 17},      {"Chicken_res", 18}};
    start(stored);
    frames(1);
    controller().SaveAll();
    // The fallback of -1 is not among the stored values, so a key lost in the save fails here as
    // well.
    for (auto& [k, v] : stored) EXPECT_EQ(prefs.get_int(k, -1), v) << k;
}

TEST_F(GameFixture, OneFullCyclePassesTheFourStatesInOrderAndSavesTheDayAsItEnds) {
    start({{"Chicken_count", 1}});
    frames(2);
    Game_controller& gc = controller();
    // Later checks compare against this baseline, so writes made during start-up do not count
    // towards the cycle.
    int writes_before = prefs.writes();

    gc.SwitchState();
    EXPECT_EQ(gc.state, GameState::Ingame);
    EXPECT_FALSE(gc.container->Manager_ui->startDayButton->interactable);
    seconds(1.2);
    EXPECT_TRUE(gc.scene().find_first<InGame_Ui>()->object().active_in_hierarchy()) << "day screens follow after 1 s";
    EXPECT_FALSE(gc.container->Manager_ui->object().active_in_hierarchy());

    // Run the day out on its timer.
    gc.DayIsActive = true;
    // Half a second over the length is enough to end the day, which needs the timer strictly past
    // it, yet well inside the 2.7 s before the finish screen.
    seconds(gc.Day_length + 0.5);
    EXPECT_FALSE(gc.DayIsActive);
    EXPECT_EQ(gc.state, GameState::Ingame) << "the finish screen waits 2.7 s";
    seconds(2.8);
    EXPECT_EQ(gc.state, GameState::Finish);
    EXPECT_EQ(gc.Day, 1);
    EXPECT_TRUE(gc.container->inGameTutorial->EndFirstDay_Tutorial->active_self())
        << "the first day ends on its own panel";
    EXPECT_FALSE(gc.scene().find_first<Finish_Ui>()->object().active_in_hierarchy());
    EXPECT_TRUE(gc.container->Manager_ui->startDayButton->interactable);
    // The day's outcome is saved as its end is shown: quitting here keeps it.
    EXPECT_EQ(prefs.writes(), writes_before + 1);
    EXPECT_EQ(gc.Chicken_res, 1) << "the chicken home yields one product";
    EXPECT_EQ(prefs.get_int("Day"), 1);
    EXPECT_EQ(prefs.get_int("Chicken_res"), 1);

    gc.SwitchState();
    EXPECT_EQ(gc.state, GameState::Result);
    // The one product was added when the day ended; a second grant on entering the results would
    // make this 2.
    EXPECT_EQ(gc.Chicken_res, 1) << "the result screen does not grant the products again";
    EXPECT_EQ(prefs.get_int("Chicken_res"), 1);

    gc.SwitchState();
    EXPECT_EQ(gc.state, GameState::InMenu);
    EXPECT_TRUE(gc.container->Manager_ui->object().active_in_hierarchy());
    EXPECT_EQ(Music::_instance->_audioSource->clip, Music::_instance->NightIsActive);
    EXPECT_TRUE(Music::_instance->_audioSource->is_playing()) << "the night music plays again";
    EXPECT_EQ(prefs.writes(), writes_before + 2) << "the cycle saves at the finish and at the results";
    // Read as a total with no baseline, unlike the writes, so it also fails if the counter had
    // moved before the cycle began.
    EXPECT_EQ(gc.saves, 2);
}

// Two ends compete here: the timer has 0.3 s left while the paddock needs 1 s to close, so the
// closing comes after the day is already over. Day must go from 3 to 4; a 5 would mean both had
// counted.
TEST_F(GameFixture, ALastAnimalHomeJustBeforeTheTimerEndsTheDayOnlyOnce) {
    start({{"Chicken_count", 1}, {"Day", 3}});
    frames(2);
    Game_controller& gc = controller();
    gc.SwitchState();
    seconds(1.2);
    gc.DayIsActive = true;
    AnimalPaddock& paddock = *gc.container->Chicken_paddock;
    paddock.StartDay();
    // The animal went out and came back in just before the end: the paddock's close waits 1 s,
    // and the timer runs out meanwhile.
    Player& chicken = *paddock.In_Side_animals.front();
    paddock.AnimalLeft(chicken);
    gc.timer = static_cast<float>(gc.Day_length) - 0.3f;
    paddock.AnimalEntered(chicken);
    // Longer than the 1 s closing plus the 2.7 s finish wait, 3.7 s together, so even an end set
    // off by the paddock would have played out by now.
    seconds(4.5);
    EXPECT_EQ(gc.state, GameState::Finish) << "the finish screen waits for the player";
    seconds(5.0);
    EXPECT_EQ(gc.state, GameState::Finish);
    EXPECT_EQ(gc.Day, 4);
}

// Differs from the next test only in the stock, 2 against 3, so the pair shows that the tutorial
// needs the exact number and not a minimum.
TEST_F(GameFixture, MergeTutorialFollowsTheFirstDayWithExactlyTwoChickenProducts) {
    start({{"Day", 1}, {"Chicken_res", 2}});
    frames(1);
    EXPECT_TRUE(controller().container->Merge_tutorial->active_self());
}

TEST_F(GameFixture, NoMergeTutorialWithThreeChickenProducts) {
    start({{"Day", 1}, {"Chicken_res", 3}});
    frames(1);
    EXPECT_FALSE(controller().container->Merge_tutorial->active_self());
}
