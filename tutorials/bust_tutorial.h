// The booster walkthrough of the second night and the second day.
//
// The shop walkthrough, `tutorials`, has seven pages shown in the manager mode: the two rewards,
// opening the shop, buying one feed booster, buying one time booster, closing the shop, and
// starting the day. The day's walkthrough, `Bust_tutor`, has three pages: show the booster panel,
// use a time booster, drop a feed. The component turns no page by itself: it hears on the farm's
// events that the player has done what the page asks (the shop toggled, a grant taken, a booster
// bought, the day started, the booster panel out, a time booster used, a feed dropped), and each
// moves it on by one page.
//
// Which page shows is this component's state; what a page holds back (START DAY, scaring, the
// camera) or lets through (BUY at its booster) is the first days' script's: the scene's author
// has the farm's core read `pages()` for it.
//
// Neither walkthrough may leave the player without a way on: a page whose step cannot be done
// (no gold for the booster, no booster owned, a reward already taken before a restart) is passed
// over, and a walkthrough already under way is not started again.
//
// Who owns it: the scene. Its author (content/) hands over the farm's core, the pages, the buttons
// it switches and the panels it reads counts from, before the scene starts; it listens from its
// creation on.
#pragma once

#include <vector>

#include "core/first_days.h"
#include "core/events.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "save/farm_core.h"

namespace farm {

struct Busters_price;
class InGameTutorial;
class Inventory_container;
class Manager_UI;

class Bust_tutorial : public engine::Component {
public:
    template <class T>
    using Ref = engine::Ref<T>;

    static inline Bust_tutorial* _instance = nullptr;
    /// The farm this walkthrough guides through; set by the scene's author.
    FarmCore* core = nullptr;
    /// The boosters' prices: a page asking for a booster the player cannot pay for is passed over.
    const Busters_price* prices = nullptr;
    /// The booster buttons whose presses the day's walkthrough switches off and on.
    std::vector<Ref<engine::ui::Image>> busters;
    /// The shop walkthrough's pages, 0 to 6.
    std::vector<Ref<engine::SceneObject>> tutorials;
    Ref<engine::ui::Button> startButton;
    /// Stays disabled until page 5 of the shop walkthrough.
    Ref<engine::ui::Button> OkButton;
    /// The day's walkthrough pages, 0 to 2.
    std::vector<Ref<engine::SceneObject>> Bust_tutor;
    /// Counts the first night's grants taken: the walkthrough starts past those already taken.
    Ref<Manager_UI> manager;
    /// Holds the boosters of the day: a page asking for a booster owned by none is passed over.
    Ref<Inventory_container> inventory;
    /// Shows the follow-up panel with the last page of the day's walkthrough.
    Ref<InGameTutorial> inGameTutorial;

    /// Seconds from the step off page 1 of the day's walkthrough to its last page.
    static constexpr double kLastPageAfter = 5.0;

    void on_create() override;
    void on_destroy() override;

    /// Starts the shop walkthrough (on day 1 only) at the first page that fits.
    void StarTutorBUST();
    /// Turns the shop walkthrough one page on.
    void SwitchTutorial();
    /// Starts the day's walkthrough (OK on the second-day panel).
    void StartBustAnimation();
    /// Turns the day's walkthrough one page on.
    void NextStepBustTutor();

    /// The shown page of the shop walkthrough, or -1.
    int shop_page() const;
    /// The shown page of the day's walkthrough, or -1.
    int field_page() const;
    /// Both, as the first days' script reads them (no day's panel: those are InGameTutorial's).
    FirstDays::Pages pages() const { return {shop_page(), field_page()}; }

private:
    engine::Task check();
    void show_shop_page(int page);
    void show_field_page(int page, bool on);
    void set_busters_pressable(bool on);
    /// The step off page 1: the day's timer starts and the field is the player's.
    void release_day();
    /// Passes over shop pages whose step the player cannot do now.
    void skip_impossible_shop_pages();
    /// Hears what turns the pages.
    void listen();
    /// Turns the shop walkthrough when the script says it runs.
    void turn_shop_page();
    /// Turns the day's walkthrough when the script says a field step turns it.
    void turn_field_page();

    std::vector<Subscription> heard_;
};

}  // namespace farm
