// The game controller owns the farm's state (core/farm_state.h: gold, animals and products per
// kind, booster stocks, the day counter, the day timer), its event hub and its commands, and moves
// the game through its four states: the manager mode between days, the day itself, the finish
// screen and the result screen. Its named fields are references into the farm's state.
// It does not show or hide the screens: it changes the farm and publishes what changed
// (`ModeChanged` at each turn, the figures' events from the `Display…` operations), and each
// screen, handed the farm by the scene's author, shows and fills itself. So do the paddocks (they
// make their herds, open, send out and settle them at the day's turns, and put a bought animal in),
// the start-day banner and the purchases' sounds and effects. What the controller still asks of
// the paddocks directly are answers: the day's losses and counts, and whether every gate is shut.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/events.h"
#include "core/farm_state.h"
#include "core/first_days.h"
#include "core/kinds.h"
#include "game/container.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "save/farm_commands.h"
#include "save/farm_core.h"

namespace farm {

class Game_controller : public engine::Component {
public:
    using State = FarmMode;

    template <class T>
    using Ref = engine::Ref<T>;

    // --- scene -----------------------------------------------------------------------------
    Ref<Container> container;
    Ref<engine::ui::Button> StartDayButton;
    Ref<engine::SceneObject> finger_tutorial;
    Ref<engine::SceneObject> fingerStartDay_tutorial;
    Ref<engine::SceneObject> fingerSwipe_tutorial;
    Ref<engine::SceneObject> MergeAnim;

    // --- the farm ------------------------------------------------------------------------------
    /// The farm's state, its events and the commands that change it; declared before the named
    /// fields below, which refer into the state.
    FarmState farm;
    FarmEvents events;
    FarmCommands& commands() { return commands_; }
    /// The state, the hub and the commands together, for the components the scene hands them to.
    FarmCore& core() { return core_; }

    Game_controller() = default;
    Game_controller(const Game_controller&) = delete;
    Game_controller& operator=(const Game_controller&) = delete;

private:
    FarmCommands commands_{farm, events};
    FarmCore core_{farm, events, commands_};

public:
    // --- progress: the farm's state by its names (kind order) -------------------------------------
    // A ninth kind needs its three named fields here too: the assertion below the class asks.
    int &Goose_count = farm.count[kind_index(AnimalKind::Goose)],
        &Goat_count = farm.count[kind_index(AnimalKind::Goat)],
        &Ostrich_count = farm.count[kind_index(AnimalKind::Ostrich)],
        &Pig_count = farm.count[kind_index(AnimalKind::Pig)],
        &Cow_count = farm.count[kind_index(AnimalKind::Cow)],
        &Horse_count = farm.count[kind_index(AnimalKind::Horse)],
        &Sheep_count = farm.count[kind_index(AnimalKind::Sheep)],
        &Chicken_count = farm.count[kind_index(AnimalKind::Chicken)];
    int &Goose_res = farm.res[kind_index(AnimalKind::Goose)],
        &Goat_res = farm.res[kind_index(AnimalKind::Goat)],
        &Ostrich_res = farm.res[kind_index(AnimalKind::Ostrich)],
        &Pig_res = farm.res[kind_index(AnimalKind::Pig)],
        &Cow_res = farm.res[kind_index(AnimalKind::Cow)],
        &Horse_res = farm.res[kind_index(AnimalKind::Horse)],
        &Sheep_res = farm.res[kind_index(AnimalKind::Sheep)],
        &Chicken_res = farm.res[kind_index(AnimalKind::Chicken)];
    int& feed_Bust_count = farm.feed_boosters;
    int& time_Bust_count = farm.time_boosters;
    /// Gold owned: one value for the whole process.
    static inline int& gold = FarmState::gold;
    int& Day = farm.day;
    int& Day_length = farm.day_length;
    int startLength = 0;    // scene
    int stepPerAnimal = 0;  // scene
    bool& DayIsActive = farm.day_active;
    float& timer = farm.timer;
    float& deadCount = farm.dead_count;
    State& state = farm.mode;
    int &Goose_died = farm.died[kind_index(AnimalKind::Goose)],
        &Goat_died = farm.died[kind_index(AnimalKind::Goat)],
        &Ostrich_died = farm.died[kind_index(AnimalKind::Ostrich)],
        &Pig_died = farm.died[kind_index(AnimalKind::Pig)],
        &Cow_died = farm.died[kind_index(AnimalKind::Cow)],
        &Horse_died = farm.died[kind_index(AnimalKind::Horse)],
        &Sheep_died = farm.died[kind_index(AnimalKind::Sheep)],
        &Chicken_died = farm.died[kind_index(AnimalKind::Chicken)];

    // --- engine hooks ----------------------------------------------------------------------
    /// Created after every other component of the scene: it reads the loaded progress and the
    /// paddocks' own bought flags, then tells the paddocks the herd is loaded (`HerdLoaded`).
    int creation_order() const override { return 100; }
    void on_create() override;  // start-up
    void on_start() override;   // first frame: fill the manager displays
    void on_update() override;  // the day timer

    // --- states ----------------------------------------------------------------------------
    void SwitchState();
    void CheckSave();
    /// Writes the progress in one transaction (the farm's `commit`).
    void SaveAll();
    /// `SaveAll` with further keys in the same write, for actions that change more than the
    /// progress fields.
    void SaveAll(const std::vector<std::pair<std::string, int>>& with);
    void REsetSaves();
    void DayLenghCalculating(int startLength, int StepPerAnimal);

    // --- displays: each publishes the figure, and the screens that show it refresh ------------
    void DisplayGold();
    void DisplayBusters_count();
    void DisplayBusters_price();
    void DisplayAnimalsCountInManagerPanel();
    void DisplayActive_inactive_paddock();
    /// Tells, when no product waits to be placed, that all are placed: the merge button's badge hides.
    void CheckActiveRessources();

    // --- the day ---------------------------------------------------------------------------
    void StartgDay();
    /// Opens every paddock's gate now. A day's start needs no call: each paddock opens its own
    /// gate as it hears the start-day press.
    void OpenGate();
    void DayActive();
    engine::Task EarlyDayEnded();
    void CheckClosedPaddocks();
    void Display_Scoring();
    void DisplayScoreDay();
    /// Tells the result screen the products the day's end granted.
    void Display_Gold_Earned();
    /// Adds each kind's count of `products` (kind order) to the products waiting for the board.
    void GetResources(const PerKind<int>& products);
    engine::Task HideManagerUI();
    /// The night falls: the herds settle in and the night's music begins.
    void EndDay();
    void AcivateFingerTutorial();
    void TutorialAnimation(bool isActive);

    // --- purchases -------------------------------------------------------------------------
    void BuyAnimal(int type);
    void BuePaddock(int type);
    void BuyFeedBust();
    void BuyTimeBust();
    /// Whether the shop sells the time (or the feed) booster now: on the second night only at its
    /// step of the booster walkthrough.
    bool BoosterOnSale(bool time) const;
    void GoldForSellRessources(int value, bool withSafe);

    // --- per-kind access -------------------------------------------------------------------
    int& count(AnimalKind k);
    int& res(AnimalKind k);
    int& died(AnimalKind k);
    int total_animals() const;
    int total_products() const;

    /// The first days' script at the farm's progress: ask it what the walkthroughs guide or hold.
    FirstDays first_days() const { return core_.first_days(); }

    /// How many times the progress reached the store in one transaction (for tests and snapshots).
    int& saves = farm.saves;

private:
    void SpawnAnimals();
    /// `BuyAnimal` for a kind: the command (heard, put in its paddock and shown as it publishes),
    /// then the signs.
    void buy_animal_of(AnimalKind k);
    /// Counts the day that just ended into the progress and saves it: the products of the animals
    /// home, the losses, the boosters left in the inventory and the new day number, in one write.
    void save_day_outcome();
    /// The booster stocks the day's inventory still holds become the game's stocks again.
    void take_back_boosters();
    void BuyBooster(Booster booster, int pack, int price, const char* refusal);
    /// Ends the day from the timer or from the last paddock closing; see `CheckClosedPaddocks`.
    void end_day_run();
    bool day_end_pending_ = false;
    /// A walkthrough panel or page that held the day's timer lets it run.
    Subscription timer_released_;
    /// The farm's figures follow the saved progress once the board's write has reached it.
    Subscription board_saved_;
};

static_assert(kKindCount == 8, "every kind has its named count, product and loss fields in Game_controller");

const char* state_name(Game_controller::State s);

}  // namespace farm
