#include "tutorials/bust_tutorial.h"

#include <algorithm>

#include "core/economy_assets.h"
#include "platform/log.h"
#include "tutorials/in_game_tutorial.h"
#include "ui/inventory_container.h"
#include "ui/manager_ui.h"

namespace farm {

namespace {

// The shop walkthrough's pages, by what each asks of the player.
constexpr int kFirstReward = FirstDays::ShopPage::FirstReward;
constexpr int kBuyFeed = FirstDays::ShopPage::BuyFeed;
constexpr int kBuyTime = FirstDays::ShopPage::BuyTime;
constexpr int kCloseShop = FirstDays::ShopPage::CloseShop;  // the step off it enables the start-day button
constexpr int kStartDay = FirstDays::ShopPage::StartDay;

int shown_page(const std::vector<engine::Ref<engine::SceneObject>>& pages) {
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i] && pages[i]->active_self()) return static_cast<int>(i);
    return -1;
}

void set_usable(const engine::Ref<engine::ui::Button>& b, bool on) {
    if (b) b->interactable = on;
}

}  // namespace

void Bust_tutorial::on_create() {
    _instance = this;
    listen();
}

void Bust_tutorial::on_destroy() {
    if (_instance == this) _instance = nullptr;
    heard_.clear();
}

void Bust_tutorial::listen() {
    if (!core) return;
    FarmEvents& events = core->events;
    heard_.push_back(events.subscribe<FirstNightGrantTaken>([this](const FirstNightGrantTaken&) { SwitchTutorial(); }));
    heard_.push_back(events.subscribe<ShopToggled>([this](const ShopToggled&) { turn_shop_page(); }));
    // After the gold is taken, so the walkthrough sees what is left for its next page.
    heard_.push_back(events.subscribe<BoosterBought>([this](const BoosterBought&) { turn_shop_page(); }));
    heard_.push_back(events.subscribe<DayStarted>([this](const DayStarted&) { turn_shop_page(); }));
    heard_.push_back(events.subscribe<NightViewOpened>([this](const NightViewOpened&) {
        const FirstDays script = core->first_days();
        if (script.guides(FirstDays::Guide::ShopAtLoad)) StarTutorBUST();
        if (script.guides(FirstDays::Guide::ShopLastPageAtLoad) && tutorials.size() > kStartDay &&
            tutorials[kStartDay])
            tutorials[kStartDay]->set_active(true);
    }));
    heard_.push_back(events.subscribe<BoosterPanelShown>([this](const BoosterPanelShown&) { turn_field_page(); }));
    heard_.push_back(events.subscribe<TimeBoosterUsed>([this](const TimeBoosterUsed&) { turn_field_page(); }));
    heard_.push_back(events.subscribe<FeedDropped>([this](const FeedDropped&) { turn_field_page(); }));
    // After the first night's merge board closes, the shop walkthrough starts.
    heard_.push_back(events.subscribe<BoardClosed>([this](const BoardClosed&) {
        if (core->first_days().guides(FirstDays::Guide::ShopAfterMerge)) StarTutorBUST();
    }));
}

void Bust_tutorial::turn_shop_page() {
    if (core && core->first_days().guides(FirstDays::Guide::ShopWalkthrough)) SwitchTutorial();
}

void Bust_tutorial::turn_field_page() {
    if (core && core->first_days().guides(FirstDays::Guide::FieldSteps)) NextStepBustTutor();
}

int Bust_tutorial::shop_page() const { return shown_page(tutorials); }
int Bust_tutorial::field_page() const { return shown_page(Bust_tutor); }

void Bust_tutorial::show_shop_page(int page) {
    for (std::size_t i = 0; i < tutorials.size(); ++i)
        if (tutorials[i]) tutorials[i]->set_active(static_cast<int>(i) == page);
}

void Bust_tutorial::show_field_page(int page, bool on) {
    if (page >= 0 && page < static_cast<int>(Bust_tutor.size()) && Bust_tutor[static_cast<std::size_t>(page)])
        Bust_tutor[static_cast<std::size_t>(page)]->set_active(on);
}

void Bust_tutorial::set_busters_pressable(bool on) {
    for (auto& image : busters)
        if (image) image->raycast_target = on;
}

// ---- the shop walkthrough -------------------------------------------------------------------

void Bust_tutorial::StarTutorBUST() {
    if (!core || !core->first_days().guides(FirstDays::Guide::ShopWalkthrough)) return;
    // Already under way (the merge panel closed in the middle of it, say): it goes on where it is.
    if (shop_page() >= 0) return;
    // The first night's rewards are kept across a restart; pages asking for a reward already
    // taken would wait for a press that pays nothing.
    int taken = manager ? manager->goldClickCount : 0;
    show_shop_page(kFirstReward + std::clamp(taken, 0, 2));
    set_usable(OkButton, false);
    set_usable(startButton, false);
    skip_impossible_shop_pages();
}

void Bust_tutorial::SwitchTutorial() {
    int page = shop_page();
    if (page < 0) return;
    if (page == kStartDay) {
        show_shop_page(-1);
        return;
    }
    show_shop_page(page + 1);
    if (page == kBuyTime) set_usable(OkButton, true);
    if (page == kCloseShop) {
        set_usable(startButton, true);
        if (core) core->commands.commit();
    }
    skip_impossible_shop_pages();
}

void Bust_tutorial::skip_impossible_shop_pages() {
    if (!core || !prices) return;
    // A booster the player cannot pay for is not asked for: the walkthrough would wait for ever.
    for (;;) {
        int page = shop_page();
        int price = page == kBuyFeed ? prices->Feed_bust_price : page == kBuyTime ? prices->Time_bust_price : -1;
        if (price < 0 || FarmState::gold >= price) return;
        engine::log_line("booster walkthrough: not enough gold for this booster; its page is passed over");
        SwitchTutorial();
    }
}

// ---- the day's walkthrough ------------------------------------------------------------------

// While its first two pages show, the first days' script holds scaring and the camera.
void Bust_tutorial::StartBustAnimation() { show_field_page(0, true); }

void Bust_tutorial::NextStepBustTutor() {
    switch (field_page()) {
        case 0: {
            show_field_page(0, false);
            show_field_page(1, true);
            set_busters_pressable(false);
            // With no time booster to use, the page would hold the day for good.
            if (!inventory || inventory->time_buster_count < 1) release_day();
            break;
        }
        case 1: release_day(); break;
        case 2:
            engine::log_line("3");
            show_field_page(2, false);
            break;
        default: break;
    }
}

void Bust_tutorial::release_day() {
    show_field_page(1, false);
    if (core) core->events.publish(DayTimerReleased{});
    start_sequence(check());
    engine::log_line("1");
}

engine::Task Bust_tutorial::check() {
    co_await engine::wait(kLastPageAfter);
    // The last page asks for a feed drop; without a feed booster there is nothing to ask.
    bool has_feed = inventory && inventory->feed_buster_count > 0;
    if (has_feed && inGameTutorial) inGameTutorial->StartSecondDayTutor_2(true);
    if (has_feed) show_field_page(2, true);
    set_busters_pressable(true);
    engine::log_line("2");
}

}  // namespace farm
