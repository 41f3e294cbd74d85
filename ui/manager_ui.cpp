#include "ui/manager_ui.h"

#include <string>

#include "audio/sound_controller.h"
#include "platform/engine.h"
#include "save/farm_core.h"
#include "save/saved_keys.h"
#include "ui/action_feedback.h"

namespace farm {

void Manager_UI::listen() {
    if (!core) return;
    FarmEvents& events = core->events;
    heard_.push_back(events.subscribe<ModeChanged>([this](const ModeChanged& e) {
        if (e.mode == FarmMode::Ingame) set_start_usable(false);
        if (e.mode == FarmMode::Finish) set_start_usable(true);
        if (e.mode == FarmMode::InMenu) object().set_active(true);
    }));
    heard_.push_back(events.subscribe<DaylightCame>([this](const DaylightCame&) { object().set_active(false); }));
    heard_.push_back(events.subscribe<BoosterStocksCounted>(
        [this](const BoosterStocksCounted& e) { Display_Bust_counts(e.feed, e.time); }));
    heard_.push_back(
        events.subscribe<BoosterPricesSet>([this](const BoosterPricesSet& e) { DisplayBusters_price(e.feed, e.time); }));
}

void Manager_UI::set_start_usable(bool usable) {
    if (startDayButton) startDayButton->interactable = usable;
}

void Manager_UI::on_start() {
    start_sequence(ShowUIStart());
    RewardGoldCount = saved_keys::read(engine().prefs(), saved_keys::REWARD);
    goldClickCount = saved_keys::read(engine().prefs(), saved_keys::GoldClickCount);
}

void Manager_UI::on_disable() {
    // The grant is paid at the press; its panel belongs to the night it was taken in, and must
    // not come back with the next night when the day starts while it shows.
    if (ADS_Panel) ADS_Panel->set_active(false);
}

void Manager_UI::Display_Bust_counts(int feedCount, int timeCount) {
    if (feedCount_text) feedCount_text->text = std::to_string(feedCount);
    if (time_text) time_text->text = std::to_string(timeCount);
}

void Manager_UI::DisplayBusters_price(int FeedPirce, int TimePrice) {
    if (FeedBust_price) FeedBust_price->text = std::to_string(FeedPirce);
    if (TimeBust_price) TimeBust_price->text = std::to_string(TimePrice);
}

void Manager_UI::GoToShop() {
    if (Shop) Shop->set_active(!Shop->active_self());
    if (core) core->events.publish(ShopToggled{Shop && Shop->active_self()});
}

bool Manager_UI::CanReward() const {
    if (!core) return false;
    const FirstDays script = core->first_days();
    if (script.guides(FirstDays::Guide::FirstNightGrants)) return goldClickCount <= 1;
    if (script.holds(FirstDays::Hold::LifeGrants)) return false;
    if (ADS_Panel && ADS_Panel->active_self()) return false;
    return RewardGoldCount <= 1;
}

void Manager_UI::on_update() {
    if (rewardButton) rewardButton->interactable = CanReward();
    if (on_sale) {
        if (buyFeedButton) buyFeedButton->interactable = on_sale(Booster::Feed);
        if (buyTimeButton) buyTimeButton->interactable = on_sale(Booster::Time);
    }
}

void Manager_UI::Test() {
    if (!core) return;
    const FirstDays script = core->first_days();
    // The first night's two grants: paid and counted in one write, so a restart cannot pay them
    // again.
    if (script.guides(FirstDays::Guide::FirstNightGrants) && goldClickCount <= 1) {
        ++goldClickCount;
        core->commands.grant(grantGold, saved_keys::GoldClickCount, goldClickCount);
        core->events.publish(FirstNightGrantTaken{});
        if (_soundController) _soundController->BuySometing();
        if (feedback) feedback->Granted();
        return;
    }
    if (script.holds(FirstDays::Hold::LifeGrants)) return;
    // One grant at a time: a press while the panel shows the last one does nothing.
    if (ADS_Panel && ADS_Panel->active_self()) return;
    if (saved_keys::has(engine().prefs(), saved_keys::REWARD))
        RewardGoldCount = saved_keys::read(engine().prefs(), saved_keys::REWARD);
    int n = RewardGoldCount;
    if (n <= 1) {
        // Two grants for the life of a saved game: the gold and the raised count reach the store
        // together, at the press; the panel only shows what was granted.
        ++RewardGoldCount;
        core->commands.grant(grantGold, saved_keys::REWARD, RewardGoldCount);
        if (_soundController) _soundController->BuySometing();
        if (feedback) feedback->Granted();
        start_sequence(ShowADS());
    }
}

engine::Task Manager_UI::ShowUIStart() {
    for (auto& a : ShowUI)
        if (a) a->set_bool("HideUI", true);
    co_await engine::wait(2.3);
    for (auto& a : ShowUI)
        if (a) {
            a->set_bool("HideUI", false);
            a->set_bool("ShowUI", true);
        }
}

engine::Task Manager_UI::ShowADS() {
    if (ADS_Panel) ADS_Panel->set_active(true);
    co_await engine::wait(2.0);
    if (ADS_Panel) ADS_Panel->set_active(false);
}

}  // namespace farm
