/*
 * Buys animals, paddocks and boosters through the game controller and compares what is left
 * behind: gold, counts, sign texts, log lines, sounds and saved preferences. A test seeds the
 * stored values through start, runs a frame, then calls a buy method and reads the results
 * straight after it. Gold is a static of the controller, and the log and preferences outlive a
 * single start, so tests that start the game repeatedly reset what they compare. Prices come from
 * the content tables, while some amounts of gold are fixed numbers that must stay on the right
 * side of those prices.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "audio/sound_controller.h"
#include "content/economy.h"
#include "game/display_shop_image.h"
#include "game/manager_panel.h"
#include "herd/animal_paddock.h"
#include "platform/log.h"
#include "support/audio.h"
#include "support/game_fixture.h"
#include "tutorials/bust_tutorial.h"
#include "ui/action_feedback.h"

using namespace farm;

using testing_support::GameFixture;

namespace {
const int kChickenPrice = content::animal_prices().Chicken;
const int kChickenPaddock = content::paddock_prices().Chicken;
const int kFeed = content::booster_prices().Feed_bust_price;
const int kTime = content::booster_prices().Time_bust_price;
}  // namespace

TEST_F(GameFixture, AnimalPurchasesFollowGoldAndTheMaximum) {
    // One purchase attempt: type is the number handed to BuyAnimal, where 7 is the chicken and 8
    // matches no kind. A null log means that the log is not checked. In the first row the gold
    // equals the price, so it drops to 0 and the count goes from 1 to 2.
    struct Case {
        const char* what;
        int gold, count, type;
        int gold_after, count_after;
        const char* log;
    } cases[] = {
        {"exact gold buys", kChickenPrice, 1, 7, 0, 2, "bye sucessful"},
        {"one short is refused", kChickenPrice - 1, 1, 7, kChickenPrice - 1, 1, "not enough gold"},
        {"the maximum stops it", 1000, 10, 7, 1000, 10, nullptr},
        {"a type outside the kinds does nothing", 1000, 1, 8, 1000, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every attempt writes Gold to the preferences, so without this wipe one case's saved
        // values could leak into the next start.
        prefs.delete_all();
        start({{"Gold", c.gold}, {"Chicken_count", c.count}});
        frames(1);
        Game_controller& gc = controller();
        // Taken after start-up, so that only saves made by the purchase count in the difference
        // below.
        int saves = gc.saves;
        // The log is shared by all cases; an older line with the same text would otherwise satisfy
        // the check.
        engine::Log::instance().clear();
        gc.BuyAnimal(c.type);
        EXPECT_EQ(Game_controller::gold, c.gold_after);
        EXPECT_EQ(gc.Chicken_count, c.count_after);
        // The number and the actual herd must agree: a stored count of 10 has to give ten animals
        // in the paddock, and a purchase has to add a real one.
        EXPECT_EQ(static_cast<int>(gc.container->Chicken_paddock->In_Side_animals.size()), c.count_after);
        if (c.log) {
            EXPECT_TRUE(engine::Log::instance().contains(c.log));
        }
        EXPECT_EQ(gc.saves, saves + 1) << "every attempt saves";
        EXPECT_EQ(prefs.get_int("Gold"), c.gold_after);
    }
}

TEST_F(GameFixture, ARefusedAnimalPurchaseStillEnablesTheStartButton) {
    // An owned paddock without animals is the state in which the start button is disabled; with no
    // gold the purchase below cannot succeed.
    start({{"Gold", 0}, {"Chicken_paddock", 1}});
    frames(1);
    Game_controller& gc = controller();
    EXPECT_FALSE(gc.StartDayButton->interactable);
    gc.BuyAnimal(7);
    EXPECT_TRUE(gc.StartDayButton->interactable);
}

TEST_F(GameFixture, APaddockPurchaseWritesItsKeyAtOnceAndTheSignShowsTheAnimalView) {
    start();
    frames(1);
    Game_controller& gc = controller();
    Manager_panel& panel = *gc.scene().find_first<Manager_panel>();
    // Until the paddock is owned its sign shows the paddock's price with a dollar sign; afterwards
    // it shows the animal's price without one.
    EXPECT_EQ((*panel.view(AnimalKind::Chicken).paddock_price)->text, "$" + std::to_string(kChickenPaddock));
    gc.BuePaddock(7);
    // 75 is the gold of a game started with nothing stored.
    EXPECT_EQ(Game_controller::gold, 75 - kChickenPaddock);
    EXPECT_EQ(prefs.get_int("Chicken_paddock"), 1);
    EXPECT_TRUE(gc.container->Chicken_paddock->isActive);
    EXPECT_EQ((*panel.view(AnimalKind::Chicken).price)->text, std::to_string(kChickenPrice));
    EXPECT_EQ(panel.view(AnimalKind::Chicken).counts->front()->text, "0/10");

    // Not enough for the goose paddock: refused, and still saved.
    int saves = gc.saves;
    // Kind 0 is the goose. The case relies on the goose paddock costing more than the gold left
    // over from the chicken paddock.
    gc.BuePaddock(0);
    EXPECT_EQ(prefs.get_int("Goose_paddock"), 0);
    EXPECT_EQ(gc.saves, saves + 1);
}

TEST_F(GameFixture, TheLastAllowedAnimalSwitchesTheSignToTheMaximumView) {
    // Nine stored animals sit one below the limit of 10, so a single purchase reaches it and flips
    // the sign.
    start({{"Gold", 1000}, {"Chicken_count", 9}, {"Chicken_paddock", 1}});
    frames(1);
    Game_controller& gc = controller();
    gc.BuyAnimal(7);
    Manager_panel& panel = *gc.scene().find_first<Manager_panel>();
    auto& sign = **panel.view(AnimalKind::Chicken).panel;
    EXPECT_TRUE(sign.MaxAnimalCount_panel->active_self());
    EXPECT_FALSE(sign.BuyAnimal_panel->active_self());
    for (auto& t : *panel.view(AnimalKind::Chicken).counts) EXPECT_EQ(t->text, "10/10");
}

TEST_F(GameFixture, BoosterPurchasesOnLaterDaysSaveTheStocksAndTheGold) {
    // The gold covers exactly one purchase of each booster, which leaves 0 and makes the third
    // attempt below fail. One feed purchase adds five to the stock, one time purchase adds one.
    start({{"Gold", kFeed + kTime}, {"Day", 3}});
    frames(1);
    Game_controller& gc = controller();
    gc.BuyFeedBust();
    EXPECT_EQ(gc.feed_Bust_count, 5);
    gc.BuyTimeBust();
    EXPECT_EQ(gc.time_Bust_count, 1);
    EXPECT_EQ(Game_controller::gold, 0);
    EXPECT_EQ(prefs.get_int("Feed_bust_count"), 5);
    EXPECT_EQ(prefs.get_int("Time_bust_count"), 1);
    EXPECT_EQ(prefs.get_int("Gold"), 0) << "a restart must not give the gold back";
    gc.BuyFeedBust();
    EXPECT_TRUE(engine::Log::instance().contains("Not enough gold to buy Feed_Buster"));
}

TEST_F(GameFixture, OnTheSecondManagerNightBoostersAreSoldOnlyAtTheirTutorialStep) {
    start({{"Gold", 500}, {"Day", 1}});
    frames(1);
    Game_controller& gc = controller();
    gc.BuyFeedBust();
    EXPECT_EQ(gc.feed_Bust_count, 0) << "the tutorial is not at the feed step";
    Bust_tutorial& tutorial = *Bust_tutorial::_instance;
    // Stops the test here if the list is too short, before index 3 is read.
    ASSERT_GT(tutorial.tutorials.size(), 3u);
    // Switching the step on by hand stands in for playing the walkthrough up to it; the same call
    // that was refused above now sells.
    tutorial.tutorials[3]->set_active(true);
    gc.BuyFeedBust();
    EXPECT_EQ(gc.feed_Bust_count, 5);
    // Saved with the gold it cost, as every purchase: a restart in the middle of the walkthrough
    // keeps both or neither.
    EXPECT_EQ(prefs.get_int("Feed_bust_count", 0), 5);
    EXPECT_EQ(prefs.get_int("Gold", 0), 500 - kFeed);
}

TEST_F(GameFixture, GoldFromSellingIsSavedOnlyWhenAsked) {
    start();
    frames(1);
    Game_controller& gc = controller();
    gc.GoldForSellRessources(50, false);
    EXPECT_EQ(Game_controller::gold, 125);
    // Nothing was stored at the start, so the key's absence proves that the first sale wrote
    // nothing.
    EXPECT_FALSE(prefs.has_key("Gold"));
    // The saved value is the whole total, 75 + 50 + 10 = 135, so the earlier unsaved 50 is written
    // along with this sale.
    gc.GoldForSellRessources(10, true);
    EXPECT_EQ(prefs.get_int("Gold"), 135);
}

// A purchase is heard, then shown: bought, the buy sound and then the effects' cues; refused for
// want of gold, the refusal sound and then the shake with its note; a full booster stock is
// refused with the sound alone, and a full paddock with nothing at all.
TEST_F(GameFixture, EachPurchaseIsHeardThenShownAsItEnded) {
    // The stored values set the scene, buy makes the attempt, heard lists the clip names in order,
    // and noted tells whether a note must appear. The full stock is a count of INT_MAX, which has
    // no room for another feed purchase.
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, int>> stored;
        std::function<void(Game_controller&)> buy;
        std::vector<std::string> heard;
        bool noted;
    } cases[] = {
        {"an animal bought", {{"Gold", 1000}, {"Chicken_paddock", 1}},
         [](Game_controller& gc) { gc.BuyAnimal(7); }, {"Buy", "CoinsThrown", "PoppedIn"}, false},
        {"an animal refused", {{"Gold", 0}, {"Chicken_paddock", 1}},
         [](Game_controller& gc) { gc.BuyAnimal(7); }, {"NotEnoughMoney", "Shaken"}, true},
        {"a full paddock", {{"Gold", 1000}, {"Chicken_paddock", 1}, {"Chicken_count", 10}},
         [](Game_controller& gc) { gc.BuyAnimal(7); }, {}, false},
        {"a paddock bought", {{"Gold", 1000}},
         [](Game_controller& gc) { gc.BuePaddock(7); }, {"Buy", "CoinsThrown", "PoppedIn"}, false},
        {"a paddock refused", {{"Gold", 0}},
         [](Game_controller& gc) { gc.BuePaddock(7); }, {"NotEnoughMoney", "Shaken"}, true},
        {"a booster bought", {{"Gold", 1000}, {"Day", 3}},
         [](Game_controller& gc) { gc.BuyFeedBust(); }, {"Buy", "CoinsThrown"}, false},
        {"a booster refused", {{"Gold", 0}, {"Day", 3}},
         [](Game_controller& gc) { gc.BuyFeedBust(); }, {"NotEnoughMoney", "Shaken"}, true},
        {"a full booster stock", {{"Gold", 1000}, {"Day", 3}, {"Feed_bust_count", INT_MAX}},
         [](Game_controller& gc) { gc.BuyFeedBust(); }, {"NotEnoughMoney"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.delete_all();
        start(c.stored);
        frames(1);
        // The effects' cues have no sound of their own here: give them one, to hear their order.
        SoundController& sounds = *SoundController::_instance;
        sounds.coinsThrown = testing_support::named_clip("CoinsThrown");
        sounds.poppedIn = testing_support::named_clip("PoppedIn");
        sounds.shaken = testing_support::named_clip("Shaken");
        // Sounds played during start-up are already in the record; reading from this index on
        // leaves only those of the purchase. No frame runs after the call, so the sounds must be
        // requested within it.
        const std::size_t before = engine.null_audio().record().size();
        c.buy(controller());
        std::vector<std::string> heard;
        const auto& record = engine.null_audio().record();
        // Keeps only play entries sent to the sound controller's output that carry a clip, since a
        // clip is needed for the name comparison.
        for (std::size_t i = before; i < record.size(); ++i)
            if (testing_support::is_play(record[i]) && record[i].output_name == "SoundController" && record[i].clip)
                heard.push_back(record[i].clip->name());
        EXPECT_EQ(heard, c.heard);
        // An age of zero or more means a note has been shown; the full booster stock must leave it
        // negative despite its refusal sound.
        EXPECT_EQ(scene().find_first<ActionFeedback>()->note_age() >= 0.f, c.noted);
    }
}
