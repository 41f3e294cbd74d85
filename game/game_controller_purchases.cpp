// Purchases of animals, paddocks and boosters, and the gold gained by selling.
#include <optional>
#include <string>

#include "game/game_controller.h"
#include "herd/animal_paddock.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/math.h"
#include "save/save.h"
#include "save/saved_keys.h"

namespace farm {

// What the player hears and sees of a purchase follows the farm's events: the sound, then the
// paddock's new animal or opened gate, then the effects. A refusal has no change to tell of, so
// the controller tells it (PurchaseRefused).

void Game_controller::BuyAnimal(int type) {
    // Every attempt makes the day startable, except while the booster walkthrough still holds
    // the button back until its last page.
    bool held = first_days().holds(FirstDays::Hold::StartDay);
    if (StartDayButton && !StartDayButton->interactable && !held) StartDayButton->interactable = true;
    // Every attempt writes the progress, one of no kind too.
    if (is_kind(type))
        buy_animal_of(static_cast<AnimalKind>(type));
    else
        commands_.commit();
    if (count(kStarterKind) > 1) {
        if (finger_tutorial) finger_tutorial->set_active(false);
        if (count(kStarterKind) == 2 && fingerStartDay_tutorial) fingerStartDay_tutorial->set_active(true);
    }
    DisplayGold();
}

void Game_controller::buy_animal_of(AnimalKind k) {
    int price = container->animal_price ? container->animal_price->of(k) : 0;
    int max = container->max_animals ? container->max_animals->of(k) : 0;
    switch (commands_.buy_animal(k, price, max)) {
        case FarmCommands::Purchase::Bought:  // heard, spawned in its paddock and shown already
            engine::log_line("bye sucessful");
            DisplayAnimalsCountInManagerPanel();
            events.publish(PaddockSignChanged{k});
            break;
        case FarmCommands::Purchase::NoGold:
            events.publish(PurchaseRefused{k, true});
            engine::log_line("not enough gold");
            break;
        case FarmCommands::Purchase::Full:
            DisplayAnimalsCountInManagerPanel();
            events.publish(PaddockSignChanged{k});
            break;
    }
}

void Game_controller::BuePaddock(int type) {
    // The paddock's key is written with the gold that paid for it, in one write (the command's):
    // a kill can leave neither a paddock that was never paid for nor gold spent on nothing.
    if (!is_kind(type)) {
        DisplayGold();
        commands_.commit();
        return;
    }
    AnimalKind k = static_cast<AnimalKind>(type);
    int price = container->PaddockPrice_ ? container->PaddockPrice_->of(k) : 0;
    // Bought, the paddock opens for animals as the purchase is heard and shown.
    if (commands_.buy_paddock(k, price) == FarmCommands::Purchase::Bought) {
        if (container->paddock(k)) events.publish(PaddockSignChanged{k});
    } else {
        events.publish(PurchaseRefused{k, true});
    }
    DisplayGold();
}

namespace {
// During the booster walkthrough a booster is sold only at its own page.
bool on_sale(const FirstDays& script, Booster booster) {
    if (!script.holds(FirstDays::Hold::BoosterSales)) return true;
    return script.allows(booster == Booster::Time ? FirstDays::Allow::TimeSale : FirstDays::Allow::FeedSale);
}
}  // namespace

void Game_controller::BuyFeedBust() {
    int price = container->busters_price ? container->busters_price->Feed_bust_price : 0;
    int pack = container->farm_numbers ? container->farm_numbers->feed_pack : 0;
    BuyBooster(Booster::Feed, pack, price, "Not enough gold to buy Feed_Buster");
}

void Game_controller::BuyTimeBust() {
    int price = container->busters_price ? container->busters_price->Time_bust_price : 0;
    BuyBooster(Booster::Time, 1, price, "Not enough gold to buy Time_Buster");
}

bool Game_controller::BoosterOnSale(bool time) const {
    return on_sale(first_days(), time ? Booster::Time : Booster::Feed);
}

// Both boosters sell the same way; they differ in the stock, the pack size, the price, the page
// of the booster walkthrough that sells them, and their log lines. The walkthrough hears the
// purchase (BoosterBought, after the gold is taken) and turns the page made for it.
void Game_controller::BuyBooster(Booster booster, int pack, int price, const char* refusal) {
    if (!on_sale(first_days(), booster)) return;
    const int time_before = time_Bust_count;
    // Saved at once, in the walkthrough too, with everything else the night has changed: a
    // restart, or the merge panel reloading the store, keeps the booster with the gold it cost.
    switch (commands_.buy_booster(booster, pack, price)) {
        case FarmCommands::Purchase::Full:
            events.publish(PurchaseRefused{std::nullopt, false});
            engine::log_line("booster stock is full");
            return;
        case FarmCommands::Purchase::NoGold:
            events.publish(PurchaseRefused{std::nullopt, true});
            engine::log_line(refusal);
            return;
        case FarmCommands::Purchase::Bought:
            break;
    }
    if (booster == Booster::Time) engine::log_line(std::to_string(time_before) + " =  TIME AFTER");
    DisplayBusters_count();
}

void Game_controller::GoldForSellRessources(int value, bool withSafe) {
    gold = engine::saturating_add(gold, value);
    DisplayGold();
    if (withSafe) {
        Save::Save_Gold(gold);
        Save::SaveStats();
    }
}

}  // namespace farm
