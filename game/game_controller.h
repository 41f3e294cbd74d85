// The game controller owns the game's working state (gold, animals and products per kind,
// booster stocks, the day counter, the day timer) and moves the game through its four states:
// the manager mode between days, the day itself, the finish screen and the result screen.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/first_days.h"
#include "game/container.h"
#include "core/kinds.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

class Game_controller : public engine::Component {
public:
    enum class State : int { InMenu = 0, Ingame = 1, Finish = 2, Result = 3 };

    template <class T>
    using Ref = engine::Ref<T>;

    // --- scene -----------------------------------------------------------------------------
    Ref<Container> container;
    Ref<engine::ui::Button> StartDayButton;
    Ref<engine::SceneObject> finger_tutorial;
    Ref<engine::SceneObject> fingerStartDay_tutorial;
    Ref<engine::SceneObject> fingerSwipe_tutorial;
    Ref<engine::SceneObject> MergeAnim;

    // --- progress --------------------------------------------------------------------------
    int Goose_count = 0, Goat_count = 0, Ostrich_count = 0, Pig_count = 0, Cow_count = 0, Horse_count = 0,
        Sheep_count = 0, Chicken_count = 0;
    int Goose_res = 0, Goat_res = 0, Ostrich_res = 0, Pig_res = 0, Cow_res = 0, Horse_res = 0, Sheep_res = 0,
        Chicken_res = 0;
    int feed_Bust_count = 0;
    int time_Bust_count = 0;
    /// Gold owned: one value for the whole process.
    static inline int gold = 0;
    int Day = 0;
    int Day_length = 0;
    int startLength = 0;    // scene
    int stepPerAnimal = 0;  // scene
    bool DayIsActive = false;
    float timer = 0.f;
    float deadCount = 0.f;
    State state = State::InMenu;
    int Goose_died = 0, Goat_died = 0, Ostrich_died = 0, Pig_died = 0, Cow_died = 0, Horse_died = 0,
        Sheep_died = 0, Chicken_died = 0;

    // --- engine hooks ----------------------------------------------------------------------
    /// Created after every other component of the scene: it reads the loaded progress and the
    /// paddocks' own bought flags, and drives all of them.
    int creation_order() const override { return 100; }
    void on_create() override;  // start-up
    void on_start() override;   // first frame: fill the manager displays
    void on_update() override;  // the day timer

    // --- states ----------------------------------------------------------------------------
    void SwitchState();
    void CheckSave();
    void SaveAll();
    /// `SaveAll` with further keys in the same write, for actions that change more than the
    /// progress fields (a paddock bought, a reward counted).
    void SaveAll(const std::vector<std::pair<std::string, int>>& with);
    void REsetSaves();
    void DayLenghCalculating(int startLength, int StepPerAnimal);
    void CheckActiveRessources();

    // --- displays --------------------------------------------------------------------------
    void DisplayGold();
    void DisplayBusters_count();
    void DisplayBusters_price();
    void DisplayAnimalsCountInManagerPanel();
    void DisplayActive_inactive_paddock();

    // --- the day ---------------------------------------------------------------------------
    void StartgDay();
    void OpenGate();
    void DayActive();
    engine::Task EarlyDayEnded();
    void CheckClosedPaddocks();
    void EndDay();
    void Display_Scoring();
    void DisplayScoreDay();
    void Display_Gold_Earned();
    /// Adds each kind's count of `products` (kind order) to the products waiting for the board.
    void GetResources(const PerKind<int>& products);
    engine::Task HideManagerUI();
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
    FirstDays first_days() const { return FirstDays({Day, Chicken_res, time_Bust_count}); }

    /// How many times the progress reached the store through `SaveAll` (for tests and snapshots).
    int saves = 0;

private:
    void SpawnAnimals();
    /// Counts the day that just ended into the progress and saves it: the products of the animals
    /// home, the losses, the boosters left in the inventory and the new day number, in one write.
    void save_day_outcome();
    /// The booster stocks the day's inventory still holds become the game's stocks again.
    void take_back_boosters();
    void BuyBooster(int& stock, int pack, int price, int tutorial_step, const char* refusal, bool log_stock);
    /// Ends the day from the timer or from the last paddock closing; see `CheckClosedPaddocks`.
    void end_day_run();
    bool day_end_pending_ = false;
};

const char* state_name(Game_controller::State s);
