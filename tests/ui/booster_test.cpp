// The booster panel and the booster walkthrough on the real game scene.
#include <gtest/gtest.h>

#include "content/feeds.h"
#include "herd/animal_paddock.h"
#include "herd/feed_buster.h"
#include "herd/player.h"
#include "input/camera_move.h"
#include "input/input_detect.h"
#include "support/game_fixture.h"
#include "tutorials/bust_tutorial.h"
#include "tutorials/in_game_tutorial.h"
#include "ui/inventory_container.h"
#include "ui/manager_ui.h"
#include "ui/pause_ui.h"

using namespace farm;

using testing_support::GameFixture;

namespace {

// Goes through the controller's container, so the result belongs to that controller's scene: after
// another `start` it has to be fetched again from the new controller.
Inventory_container& inventory(Game_controller& gc) { return *gc.container->Inventory_ui; }

}  // namespace

// Follows one feed through all its steps: created, moved, shown, then dropped half a unit from a
// chicken that is outside its paddock.
TEST_F(GameFixture, AFeedDroppedInTheFieldDrawsItsKindAndUsesOneBooster) {
    start({{"Day", 3}, {"Chicken_paddock", 1}, {"Chicken_count", 2}});
    frames(2);
    Game_controller& gc = controller();
    Inventory_container& inv = inventory(gc);
    // Sets the stock, feeds first and time boosters second, so the drop below has to bring 3 down
    // to 2.
    inv.Display_Busters_Count(3, 0);
    Player& chicken = *gc.container->Chicken_paddock->In_Side_animals.front();
    chicken.inSide = false;  // out in the field
    chicken.transform().set_position({0.f, 0.f, -5.f});
    frames(2);

    inv.CreateFeedPrefab(content::feed_template(AnimalKind::Chicken));
    // Holding a feed turns the booster input on and locks the camera, so that a drag moves the
    // feed and not the view.
    EXPECT_TRUE(InputDetect::FeedBusterIsActive);
    EXPECT_FALSE(CameraMove::CanMoveCamera);
    inv.MovePrefab({0.5f, 0.f, -5.f});
    inv.DisplayPrefab(true);
    frames(1);
    inv.AddingFeedBusterToList();
    // The test clears this flag itself. The camera flag is left alone, so its check below shows
    // that the drop freed the camera.
    InputDetect::FeedBusterIsActive = false;
    seconds(0.5);
    EXPECT_EQ(inv.feed_buster_count, 2);
    EXPECT_TRUE(CameraMove::CanMoveCamera);
    EXPECT_TRUE(chicken.IsEating);
}

TEST_F(GameFixture, TheBoosterPanelsButtonsFollowTheirCounts) {
    start({{"Day", 3}, {"Chicken_paddock", 1}, {"Chicken_count", 2}});
    frames(2);
    Game_controller& gc = controller();
    Inventory_container& inv = inventory(gc);
    // Also keeps the loop below from passing on an empty list.
    ASSERT_EQ(inv.feed_busters.size(), 8u);
    // The pairs cover nothing in stock, only feeds and only time boosters, which shows that each
    // kind of button follows its own count.
    for (auto [feed, time] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 2}}) {
        inv.Display_Busters_Count(feed, time);
        for (auto& b : inv.feed_busters) EXPECT_EQ(b->raycast_target, feed > 0) << feed;
        EXPECT_EQ(inv.time_buster->raycast_target, time > 0) << time;
        EXPECT_EQ(inv.feed_buster_count_text->text, std::to_string(feed));
        EXPECT_EQ(inv.time_buster_count_text->text, std::to_string(time));
    }

    // The show/hide button: twice brings everything back.
    inv.DisplayBustPanel();
    // The panel starts hidden, so the first press shows it. The masks take touches only while it
    // is shown.
    EXPECT_FALSE(inv.feedBusterIsHide);
    EXPECT_TRUE(inv.feedAnimation->get_bool("ShowBuster"));
    for (auto& m : inv.FeedMasks) EXPECT_TRUE(m->raycast_target);
    inv.DisplayBustPanel();
    EXPECT_TRUE(inv.feedBusterIsHide);
    EXPECT_FALSE(inv.feedAnimation->get_bool("ShowBuster"));
    for (auto& m : inv.FeedMasks) EXPECT_FALSE(m->raycast_target);

    // A time booster adds 30 seconds to the running day; with none left it does nothing.
    inv.Display_Busters_Count(0, 1);
    // A round start value for the sum: 70 + 30 = 100. The second use finds a count of 0 and leaves
    // both numbers as they are.
    gc.Day_length = 70;
    inv.TimeBustUsing();
    EXPECT_EQ(gc.Day_length, 100);
    EXPECT_EQ(inv.time_buster_count, 0);
    inv.TimeBustUsing();
    EXPECT_EQ(gc.Day_length, 100);
}

// Covers three ways a held feed goes away without being dropped. In each the count stays at 5,
// because creating a feed costs nothing until it is placed.
TEST_F(GameFixture, AFeedHeldAtTheDayEndOrPressedTwiceIsTakenBackAndTheCameraFreed) {
    start({{"Day", 3}, {"Chicken_paddock", 1}, {"Chicken_count", 2}});
    frames(2);
    Game_controller& gc = controller();
    Inventory_container& inv = inventory(gc);
    inv.Display_Busters_Count(5, 0);
    inv.CreateFeedPrefab(content::feed_template(AnimalKind::Chicken));
    // Taken before the second press, which puts the goose feed in `currentFeedPrefab`. The
    // reference tests false once its object is gone.
    engine::Ref<engine::SceneObject> first = inv.currentFeedPrefab;
    inv.CreateFeedPrefab(content::feed_template(AnimalKind::Goose));
    frames(1);
    EXPECT_FALSE(first) << "a second press takes the first feed back";
    ASSERT_TRUE(inv.placing());

    // Released over the interface: taken back, nothing used.
    inv.DestroyPrefab();
    frames(1);
    EXPECT_EQ(inv.feed_buster_count, 5);
    EXPECT_TRUE(CameraMove::CanMoveCamera);

    // Still held when the day ends: taken back, the field input and the camera are free at night.
    inv.CreateFeedPrefab(content::feed_template(AnimalKind::Chicken));
    // Set by hand so that SwitchState takes the branch that ends a day, without a whole day being
    // played.
    gc.state = Game_controller::State::Ingame;
    gc.SwitchState();  // the day ends
    frames(1);
    EXPECT_FALSE(inv.placing());
    EXPECT_FALSE(InputDetect::FeedBusterIsActive);
    EXPECT_TRUE(CameraMove::CanMoveCamera);
    EXPECT_EQ(inv.feed_buster_count, 5);
}

TEST_F(GameFixture, TheShopWalkthroughTurnsOnePageACallAndHoldsTheStartButtonUntilItsEnd) {
    start({{"Day", 1}, {"Chicken_paddock", 1}, {"Chicken_count", 2}, {"Gold", 1000}});
    frames(2);
    Game_controller& gc = controller();
    Bust_tutorial& bust = *Bust_tutorial::_instance;
    bust.StarTutorBUST();
    ASSERT_EQ(bust.shop_page(), 0);
    EXPECT_FALSE(gc.StartDayButton->interactable);
    gc.BuyAnimal(7);  // an animal bought meanwhile does not unlock the day
    EXPECT_FALSE(gc.StartDayButton->interactable);
    // Read after the purchase, so only saves made by the walkthrough steps are counted.
    int saves = gc.saves;
    // Each call moves on one page. The OK button opens at page 5 and the start button only at page
    // 6, so the day cannot begin before the last step.
    for (int call = 1; call <= 6; ++call) {
        bust.SwitchTutorial();
        EXPECT_EQ(bust.shop_page(), call);
        // Where there is no OkButton, both sides are `call >= 5` and the check passes.
        EXPECT_EQ(bust.OkButton ? bust.OkButton->interactable : call >= 5, call >= 5) << call;
        EXPECT_EQ(gc.StartDayButton->interactable, call >= 6) << call;
    }
    EXPECT_EQ(gc.saves, saves + 1) << "the last step saves";
    // The seventh call ends the walkthrough with page -1, and further calls leave it there.
    bust.SwitchTutorial();
    EXPECT_EQ(bust.shop_page(), -1);
    bust.SwitchTutorial();
    EXPECT_EQ(bust.shop_page(), -1);

    // On other days it does not start; a walkthrough under way is not started again.
    gc.Day = 2;
    bust.StarTutorBUST();
    EXPECT_EQ(bust.shop_page(), -1);
    gc.Day = 1;
    // Start gives page 0 and one step gives page 1. A restart would put it back to 0, so 1 shows
    // that the second start was ignored.
    bust.StarTutorBUST();
    bust.SwitchTutorial();
    bust.StarTutorBUST();
    EXPECT_EQ(bust.shop_page(), 1);
}

TEST_F(GameFixture, TheShopWalkthroughPassesOverWhatThePlayerCannotDo) {
    // Both rewards taken before a restart, and gold for neither booster.
    start({{"Day", 1}, {"Chicken_paddock", 1}, {"Chicken_count", 2}, {"Gold", 10}, {"GoldClickCount", 2}});
    frames(2);
    Bust_tutorial& bust = *Bust_tutorial::_instance;
    bust.StarTutorBUST();
    // The stored click count of 2 skips pages 0 and 1. With 10 gold the next step then jumps from
    // 2 to 5, passing over 3 and 4.
    EXPECT_EQ(bust.shop_page(), 2) << "the rewards are not asked for again";
    bust.SwitchTutorial();  // the shop opens
    EXPECT_EQ(bust.shop_page(), 5) << "no booster can be paid for: on to closing the shop";
}

TEST_F(GameFixture, TheDaysWalkthroughStartsTheTimerEvenWithoutATimeBooster) {
    start({{"Day", 1}, {"Chicken_paddock", 1}, {"Chicken_count", 2}});
    frames(2);
    Game_controller& gc = controller();
    Bust_tutorial& bust = *Bust_tutorial::_instance;
    inventory(gc).Display_Busters_Count(0, 0);
    const InputDetect& field = *scene().find_first<InputDetect>();
    const CameraMove& camera = *scene().find_first<CameraMove>();
    bust.StartBustAnimation();
    EXPECT_EQ(bust.field_page(), 0);
    EXPECT_TRUE(field.busteTutorIsActive());
    EXPECT_TRUE(camera.held());
    bust.NextStepBustTutor();  // the panel is shown; there is no clock to press
    EXPECT_EQ(bust.field_page(), -1);
    EXPECT_TRUE(gc.DayIsActive);
    EXPECT_FALSE(field.busteTutorIsActive());
    EXPECT_FALSE(camera.held());
    seconds(Bust_tutorial::kLastPageAfter + 0.2);
    EXPECT_EQ(bust.field_page(), -1) << "no feed to drop: its page is not shown";

    // With a clock: the page waits for it, and its last page comes 5 s after.
    start({{"Day", 1}, {"Chicken_paddock", 1}, {"Chicken_count", 2}});
    frames(2);
    Game_controller& gc2 = controller();
    Bust_tutorial& bust2 = *Bust_tutorial::_instance;
    inventory(gc2).Display_Busters_Count(5, 1);
    bust2.StartBustAnimation();
    bust2.NextStepBustTutor();
    EXPECT_EQ(bust2.field_page(), 1);
    for (auto& b : bust2.busters) EXPECT_FALSE(b->raycast_target);
    inventory(gc2).TimeBustUsing();
    EXPECT_TRUE(gc2.DayIsActive);
    seconds(Bust_tutorial::kLastPageAfter - 0.5);
    EXPECT_EQ(bust2.field_page(), -1);
    seconds(1.0);
    EXPECT_EQ(bust2.field_page(), 2);
    for (auto& b : bust2.busters) EXPECT_TRUE(b->raycast_target);
}

// The walkthroughs turn on what the player does, told them by the screens and the controller:
// each action of the table turns the page it is made for, and the pages' holds follow.
TEST_F(GameFixture, TheBoosterWalkthroughTurnsOnThePlayersOwnActions) {
    start({{"Day", 1}, {"Chicken_paddock", 1}, {"Chicken_count", 2}, {"Gold", 1000}});
    frames(2);
    Game_controller& gc = controller();
    Manager_UI& manager = *gc.container->Manager_ui;
    Bust_tutorial& bust = *Bust_tutorial::_instance;
    bust.StarTutorBUST();
    ASSERT_EQ(bust.shop_page(), 0);
    const struct {
        const char* action;
        std::function<void()> act;
    } shop_steps[] = {
        {"the first grant", [&] { manager.Test(); }},
        {"the second grant", [&] { manager.Test(); }},
        {"the shop opened", [&] { manager.GoToShop(); }},
        {"a feed booster bought", [&] { gc.BuyFeedBust(); }},
        {"a time booster bought", [&] { gc.BuyTimeBust(); }},
        {"the shop closed", [&] { manager.GoToShop(); }},
        {"the day started", [&] { gc.SwitchState(); }},
    };
    for (int page = 0; page < 7; ++page) {
        SCOPED_TRACE(shop_steps[page].action);
        EXPECT_EQ(gc.first_days().holds(FirstDays::Hold::StartDay), page < 6);
        shop_steps[page].act();
        EXPECT_EQ(bust.shop_page(), page < 6 ? page + 1 : -1);
    }
    EXPECT_EQ(gc.feed_Bust_count, 5);
    EXPECT_EQ(gc.time_Bust_count, 1);

    // The day's walkthrough, from OK on the second day's panel: the booster panel, then the time
    // booster; scaring and the camera are held until the booster is used.
    seconds(4.0);
    Inventory_container& inv = inventory(gc);
    const InputDetect& field = *scene().find_first<InputDetect>();
    const CameraMove& camera = *scene().find_first<CameraMove>();
    InGameTutorial& panels = *gc.container->inGameTutorial;
    ASSERT_TRUE(panels.StartSecondtDay_Tutorial_panel_1->active_self());
    EXPECT_TRUE(field.ignores_input()) << "the second day's panel holds the field";
    panels.OkButton(*panels.StartSecondtDay_Tutorial_panel_1);
    ASSERT_EQ(bust.field_page(), 0);
    EXPECT_FALSE(field.ignores_input());
    // A pause over the page gives back, when it ends, only what the pause itself held.
    Pause_Ui& pause = *scene().find_first<Pause_Ui>();
    pause.PauseButton();
    pause.PauseButton();
    EXPECT_TRUE(camera.held());
    EXPECT_TRUE(field.busteTutorIsActive());
    inv.DisplayBustPanel();
    EXPECT_EQ(bust.field_page(), 1);
    EXPECT_TRUE(field.busteTutorIsActive());
    inv.TimeBustUsing();
    EXPECT_EQ(bust.field_page(), -1);
    EXPECT_TRUE(gc.DayIsActive);
    EXPECT_FALSE(field.busteTutorIsActive());
    EXPECT_FALSE(camera.held());
}
