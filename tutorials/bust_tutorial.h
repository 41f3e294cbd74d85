// The booster walkthrough of the second night and the second day (while `Day` is 1).
//
// The shop walkthrough, `tutorials`, has seven pages shown in the manager mode: the two rewards,
// opening the shop, buying one feed booster, buying one time booster, closing the shop, and
// starting the day. The day's walkthrough, `Bust_tutor`, has three pages: show the booster panel,
// use a time booster, drop a feed. The component turns no page by itself: the other components
// call it when the player has done what the page asks, and each call moves on by one page.
//
// Neither walkthrough may leave the player without a way on: a page whose step cannot be done
// (no gold for the booster, no booster owned, a reward already taken before a restart) is passed
// over, and a walkthrough already under way is not started again.
#pragma once

#include <vector>

#include "core/events.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

class Game_controller;
class Container;
class InputDetect;
class CameraMove;

class Bust_tutorial : public engine::Component {
public:
    template <class T>
    using Ref = engine::Ref<T>;

    static inline Bust_tutorial* _instance = nullptr;
    /// The booster buttons whose presses the day's walkthrough switches off and on.
    std::vector<Ref<engine::ui::Image>> busters;
    /// The shop walkthrough's pages, 0 to 6.
    std::vector<Ref<engine::SceneObject>> tutorials;
    Ref<Game_controller> _gameController;
    Ref<Container> container;
    Ref<engine::ui::Button> startButton;
    /// Stays disabled until page 5 of the shop walkthrough.
    Ref<engine::ui::Button> OkButton;
    /// The day's walkthrough pages, 0 to 2.
    std::vector<Ref<engine::SceneObject>> Bust_tutor;
    Ref<InputDetect> input;
    Ref<CameraMove> cam;

    /// Seconds from the step off page 1 of the day's walkthrough to its last page.
    static constexpr double kLastPageAfter = 5.0;

    /// Registers the instance and listens for the merge board's close.
    void on_create() override;
    void on_destroy() override {
        if (_instance == this) _instance = nullptr;
    }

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
    /// Whether the shop walkthrough still holds the start-day button back.
    bool holds_start_button() const;

private:
    engine::Task check();
    void show_shop_page(int page);
    void show_field_page(int page, bool on);
    void set_busters_pressable(bool on);
    /// The step off page 1: the day's timer starts and the field is the player's.
    void release_day();
    /// Passes over shop pages whose step the player cannot do now.
    void skip_impossible_shop_pages();

    /// After the first night's merge board closes, the shop walkthrough starts.
    Subscription board_closed_;
};
