#include "game/game_controller.h"

#include "herd/animal_paddock.h"
#include "input/start_day_anim_panel.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "save/save.h"
#include "save/saved_keys.h"
#include "ui/inventory_container.h"

namespace farm {

namespace {

// Switches the component's whole object on or off. An unset reference is skipped, so a scene may
// lack a panel.
template <class T>
void show(const engine::Ref<T>& c, bool on) {
    if (c) c->object().set_active(on);
}
void show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (o) o->set_active(on);
}

void set_button(const engine::Ref<engine::ui::Button>& b, bool usable) {
    if (b) b->interactable = usable;
}

}  // namespace

const char* state_name(Game_controller::State s) {
    switch (s) {
        case Game_controller::State::InMenu: return "InMenu";
        case Game_controller::State::Ingame: return "Ingame";
        case Game_controller::State::Finish: return "Finish";
        case Game_controller::State::Result: return "Result";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new state is not handled above.
    return "Unknown";
}

// ---- per-kind access ---------------------------------------------------------------------

int& Game_controller::count(AnimalKind k) { return farm.count[kind_index(k)]; }
int& Game_controller::res(AnimalKind k) { return farm.res[kind_index(k)]; }
int& Game_controller::died(AnimalKind k) { return farm.died[kind_index(k)]; }

int Game_controller::total_animals() const { return farm.total_animals(); }
int Game_controller::total_products() const { return farm.total_products(); }

// ---- start-up ----------------------------------------------------------------------------

void Game_controller::on_create() {
    // The walkthrough panels of the first days hold the day's timer until the player closes them.
    timer_released_ = events.subscribe<DayTimerReleased>([this](const DayTimerReleased&) { DayIsActive = true; });
    board_saved_ = events.subscribe<BoardSaved>([this](const BoardSaved&) { CheckSave(); });
    CheckSave();
    state = State::InMenu;
    events.publish(ModeChanged{state});
    SpawnAnimals();
    DayLenghCalculating(startLength, stepPerAnimal);
    CheckActiveRessources();
    // The merge walkthrough starts after the first day when exactly its two products wait.
    if (first_days().guides(FirstDays::Guide::MergeWalkthrough)) show(container->Merge_tutorial, true);
}

// Each paddock, in kind order, makes the animals of its kind that the farm owns.
void Game_controller::SpawnAnimals() { events.publish(HerdLoaded{}); }

void Game_controller::on_start() {
    DisplayGold();
    DisplayBusters_count();
    DisplayBusters_price();
    DisplayAnimalsCountInManagerPanel();
    DisplayActive_inactive_paddock();
    events.publish(FarmOpened{});  // the paddocks rest their gates
}

void Game_controller::on_update() { DayActive(); }

// ---- the state machine ---------------------------------------------------------------------

void Game_controller::SwitchState() {
    switch (state) {
        case State::InMenu: {
            show(fingerStartDay_tutorial, false);
            DayLenghCalculating(startLength, stepPerAnimal);
            farm.all_home_in_time = false;
            StartgDay();
            start_sequence(HideManagerUI());
            state = State::Ingame;
            events.publish(ModeChanged{state});
            events.publish(DayStarted{Day});
            break;
        }
        case State::Ingame: {
            Day = engine::saturating_add(Day, 1);
            events.publish(FinishShown{});
            Display_Scoring();
            DisplayScoreDay();
            save_day_outcome();
            state = State::Finish;
            events.publish(ModeChanged{state});  // the paddocks stop their gates' colliders
            day_end_pending_ = false;
            events.publish(DayEnded{Day});
            break;
        }
        case State::Finish: {
            take_back_boosters();
            SaveAll();
            state = State::Result;
            events.publish(ModeChanged{state});  // the result screen shows itself and the day
            Display_Gold_Earned();
            DisplayGold();
            DisplayAnimalsCountInManagerPanel();
            DisplayActive_inactive_paddock();
            DisplayBusters_count();
            break;
        }
        case State::Result: {
            if (first_days().guides(FirstDays::Guide::MergeHint)) show(MergeAnim, true);
            if (first_days().guides(FirstDays::Guide::MergeWalkthrough))
                show(container->Merge_tutorial, true);
            EndDay();
            state = State::InMenu;
            events.publish(ModeChanged{state});
            break;
        }
    }
}

// The day is over the moment its end is shown: a player who quits at the finish screen must find
// the day counted, its losses lost and its products waiting, and not play it again.
void Game_controller::save_day_outcome() {
    take_back_boosters();
    commands_.end_day();
}

void Game_controller::take_back_boosters() {
    // Without an inventory the controller's own counts stay as they are.
    if (Inventory_container* inv = container->Inventory_ui.get()) {
        feed_Bust_count = inv->feed_buster_count;
        time_Bust_count = inv->time_buster_count;
    }
}

void Game_controller::CheckSave() {
    for (AnimalKind k : kAllKinds) {
        count(k) = Save::count_of(k);
        res(k) = Save::res_of(k);
    }
    feed_Bust_count = Save::Feed_bust_count_Get();
    time_Bust_count = Save::Time_bust_count_Get();
    Day = Save::Day_Get();
    gold = Save::Gold_Get();
    // A damaged store may hold counts no paddock can take.
    for (AnimalKind k : kAllKinds) {
        int most = container && container->max_animals ? container->max_animals->of(k) : count(k);
        count(k) = saved_keys::held_count(k, count(k), most);
    }
}

void Game_controller::SaveAll() { SaveAll({}); }

void Game_controller::SaveAll(const std::vector<std::pair<std::string, int>>& with) {
    commands_.commit(with);
}

// Clears the stored preferences only; the working fields keep their values, and a later SaveAll
// would store them again.
void Game_controller::REsetSaves() { engine().prefs().delete_all(); }

void Game_controller::DayLenghCalculating(int start, int StepPerAnimal) {
    int n = total_animals();
    if (n > 0) {
        // The first animal gives the base length and each further one adds a step: a start of 30,
        // a step of 5 and 4 animals make 30 + 5 * 3 = 45.
        Day_length = start + StepPerAnimal * (n - 1);
    } else {
        // A day cannot start without animals. This function does not turn the button on again once
        // there are some.
        set_button(StartDayButton, false);
        if (n == 0) Day_length = 0;
    }
}

// ---- displays ------------------------------------------------------------------------------
// The screens show the farm's figures themselves; these tell them the figures to show.

void Game_controller::DisplayGold() { events.publish(GoldChanged{gold}); }

void Game_controller::DisplayBusters_count() {
    events.publish(BoosterStocksCounted{feed_Bust_count, time_Bust_count});
}

void Game_controller::DisplayBusters_price() {
    if (container->busters_price)
        events.publish(BoosterPricesSet{container->busters_price->Feed_bust_price,
                                        container->busters_price->Time_bust_price});
}

void Game_controller::CheckActiveRessources() {
    if (total_products() <= 0) events.publish(ProductsAllPlaced{});
}

void Game_controller::DisplayAnimalsCountInManagerPanel() { events.publish(HerdCounted{farm.count}); }

void Game_controller::DisplayActive_inactive_paddock() {
    for (AnimalPaddock* p : container->paddocks())
        if (int t = static_cast<int>(p->type); is_kind(t)) events.publish(PaddockSignChanged{static_cast<AnimalKind>(t)});
}

}  // namespace farm
