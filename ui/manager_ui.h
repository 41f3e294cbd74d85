// The manager-mode screen: the booster shop with prices and owned counts, the gold reward
// button, the start-day button and the slide-in of its widgets when the game first shows it.
#pragma once

#include <functional>
#include <vector>

#include "core/events.h"
#include "platform/animator.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

class ActionFeedback;
struct FarmCore;
class SoundController;

class Manager_UI : public engine::Component {
public:
    template <class T>
    using Ref = engine::Ref<T>;

    Ref<engine::ui::Text> feedCount_text;
    Ref<engine::ui::Text> time_text;
    Ref<engine::SceneObject> Shop;
    /// The farm: its first days' script, and the command that pays a grant.
    FarmCore* core = nullptr;
    Ref<engine::ui::Text> FeedBust_price;
    Ref<engine::ui::Text> TimeBust_price;
    Ref<engine::ui::Button> startDayButton;
    /// The buy sound of a grant, and the coins it throws.
    Ref<SoundController> _soundController;
    Ref<ActionFeedback> feedback;
    /// Gold one grant pays (the farm's numbers, set by the scene).
    int grantGold = 0;
    /// Whether the shop sells a booster now (the game's rule, handed over by the scene).
    std::function<bool(Booster)> on_sale;
    std::vector<Ref<engine::Animator>> ShowUI;
    /// The first night's presses; kept in the store with the gold they paid (see `Test`).
    int goldClickCount = 0;
    Ref<engine::SceneObject> ADS_Panel;
    int RewardGoldCount = 0;
    /// Controls that look disabled while a press would do nothing: the reward button, and the
    /// shop's two buy buttons while the walkthrough sells the other booster.
    Ref<engine::ui::Button> rewardButton, buyFeedButton, buyTimeButton;

    void on_start() override;
    void on_update() override;
    void on_disable() override;

    /// Follows the farm on `core`: its figures, the start-day button (off for the day, on again at
    /// its end), and hiding for the day's light and coming back with the night. Called once by the
    /// scene's author.
    void listen();
    void Display_Bust_counts(int feedCount, int timeCount);
    void DisplayBusters_price(int FeedPirce, int TimePrice);
    /// The shop button: opens or closes the booster shop.
    void GoToShop();
    /// The gold reward button.
    void Test();
    /// Whether a press of the reward button would grant gold now.
    bool CanReward() const;

    engine::Task ShowUIStart();
    engine::Task ShowADS();

private:
    void set_start_usable(bool usable);
    std::vector<Subscription> heard_;
};

}  // namespace farm
