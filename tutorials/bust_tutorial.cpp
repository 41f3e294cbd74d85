#include "tutorials/bust_tutorial.h"

#include "game/container.h"
#include "core/economy_assets.h"
#include "game/game_controller.h"
#include "input/camera_move.h"
#include "input/input_detect.h"
#include "platform/log.h"
#include "tutorials/in_game_tutorial.h"
#include "ui/inventory_container.h"
#include "ui/manager_ui.h"

namespace {

// The shop walkthrough's pages, by what each asks of the player.
constexpr int kFirstReward = 0;
constexpr int kBuyFeed = 3;
constexpr int kBuyTime = 4;
constexpr int kCloseShop = 5;  // the step off it enables the start-day button
constexpr int kStartDay = 6;

int shown_page(const std::vector<engine::Ref<engine::SceneObject>>& pages) {
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i] && pages[i]->active_self()) return static_cast<int>(i);
    return -1;
}

void set_usable(const engine::Ref<engine::ui::Button>& b, bool on) {
    if (b) b->interactable = on;
}

}  // namespace

int Bust_tutorial::shop_page() const { return shown_page(tutorials); }
int Bust_tutorial::field_page() const { return shown_page(Bust_tutor); }

bool Bust_tutorial::holds_start_button() const {
    int page = shop_page();
    return page >= 0 && page < kStartDay;
}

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

void Bust_tutorial::on_create() {
    _instance = this;
    if (!_gameController) return;
    board_closed_ = _gameController->core().events.subscribe<BoardClosed>([this](const BoardClosed&) {
        if (_gameController && _gameController->first_days().guides(FirstDays::Guide::ShopAfterMerge))
            StarTutorBUST();
    });
}

// ---- the shop walkthrough -------------------------------------------------------------------

void Bust_tutorial::StarTutorBUST() {
    if (!_gameController || !_gameController->first_days().guides(FirstDays::Guide::ShopWalkthrough)) return;
    // Already under way (the merge panel closed in the middle of it, say): it goes on where it is.
    if (shop_page() >= 0) return;
    // The first night's rewards are kept across a restart; pages asking for a reward already
    // taken would wait for a press that pays nothing.
    int taken = container && container->Manager_ui ? container->Manager_ui->goldClickCount : 0;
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
        if (_gameController) _gameController->SaveAll();
    }
    skip_impossible_shop_pages();
}

void Bust_tutorial::skip_impossible_shop_pages() {
    if (!_gameController || !container || !container->busters_price) return;
    // A booster the player cannot pay for is not asked for: the walkthrough would wait for ever.
    for (;;) {
        int page = shop_page();
        int price = page == kBuyFeed   ? container->busters_price->Feed_bust_price
                    : page == kBuyTime ? container->busters_price->Time_bust_price
                                       : -1;
        if (price < 0 || Game_controller::gold >= price) return;
        engine::log_line("booster walkthrough: not enough gold for this booster; its page is passed over");
        SwitchTutorial();
    }
}

// ---- the day's walkthrough ------------------------------------------------------------------

void Bust_tutorial::StartBustAnimation() {
    show_field_page(0, true);
    if (cam) cam->IsStoped = true;
    if (input) input->busteTutorIsActive = true;
}

void Bust_tutorial::NextStepBustTutor() {
    switch (field_page()) {
        case 0: {
            show_field_page(0, false);
            show_field_page(1, true);
            set_busters_pressable(false);
            // With no time booster to use, the page would hold the day for good.
            const Inventory_container* inv = container ? container->Inventory_ui.get() : nullptr;
            if (!inv || inv->time_buster_count < 1) release_day();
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
    if (_gameController) _gameController->DayIsActive = true;
    if (cam) cam->IsStoped = false;
    if (input) input->busteTutorIsActive = false;
    start_sequence(check());
    engine::log_line("1");
}

engine::Task Bust_tutorial::check() {
    co_await engine::wait(kLastPageAfter);
    // The last page asks for a feed drop; without a feed booster there is nothing to ask.
    const Inventory_container* inv = container ? container->Inventory_ui.get() : nullptr;
    bool has_feed = inv && inv->feed_buster_count > 0;
    if (has_feed && container && container->inGameTutorial) container->inGameTutorial->StartSecondDayTutor_2(true);
    if (has_feed) show_field_page(2, true);
    set_busters_pressable(true);
    engine::log_line("2");
}
