#include "core/first_days.h"

#include <array>

namespace farm {

namespace {

using Guide = FirstDays::Guide;
using Hold = FirstDays::Hold;
using Allow = FirstDays::Allow;
using PageSpan = FirstDays::PageSpan;
using Products = FirstDays::Products;
using TimeBoosters = FirstDays::TimeBoosters;

constexpr std::uint32_t bit(Guide g) {
    return 1u << static_cast<unsigned>(g);
}
constexpr std::uint32_t bit(Hold h) {
    return 1u << static_cast<unsigned>(h);
}
constexpr std::uint32_t bit(Allow a) {
    return 1u << static_cast<unsigned>(a);
}

using ShopPage = FirstDays::ShopPage;
using FieldPage = FirstDays::FieldPage;
using DayPanel = FirstDays::DayPanel;
constexpr PageSpan any = FirstDays::kAnyPage;
constexpr int any_day = FirstDays::kAnyDay;

template <class... E>
constexpr std::uint32_t bits(E... e) {
    return (0u | ... | bit(e));
}

// Several steps can be on at once: a question is answered yes when any step that is on says so.
// From the third day on no step is on, and the game plays without guidance.
constexpr std::array kSteps = {
    // The first night and the first day: the welcome, then a panel that starts the timer.
    FirstDays::Step{"first day", 0, Products::Any, TimeBoosters::Any,
                    bits(Guide::WelcomeHints, Guide::FirstDayPanel), bits(Hold::DayTimer, Hold::LifeGrants)},
    // The night after the first day and the second day: the end panel, the merge hint, the first
    // night's grants, the shop walkthrough and, in the day, the field walkthrough.
    FirstDays::Step{"second night and day", 1, Products::Any, TimeBoosters::Any,
                    bits(Guide::FirstDayEndPanel, Guide::SecondDayPanel, Guide::MergeHint, Guide::MergeSteps,
                         Guide::ShopWalkthrough, Guide::FieldSteps, Guide::FirstNightGrants),
                    bits(Hold::DayTimer, Hold::BoosterSales, Hold::LifeGrants)},
    // The merge walkthrough is for the first day's two products exactly.
    FirstDays::Step{"merge walkthrough", 1, Products::Two, TimeBoosters::Any, bits(Guide::MergeWalkthrough),
                    0},
    // Until the time booster is bought the merge button introduces the board first, and closing
    // the board leads on to the shop.
    FirstDays::Step{"booster shop ahead", 1, Products::Any, TimeBoosters::None, bits(Guide::ShopAfterMerge),
                    bits(Hold::MergeBoard)},
    // A farm loaded with nothing left to place goes straight to the shop walkthrough, or to its
    // last page when the time booster was bought before the restart.
    FirstDays::Step{"booster shop at load", 1, Products::None, TimeBoosters::None, bits(Guide::ShopAtLoad),
                    0},
    FirstDays::Step{"booster shop bought", 1, Products::None, TimeBoosters::Some,
                    bits(Guide::ShopLastPageAtLoad), 0},
    // The walkthrough pages, whatever the day they show on. Until the shop walkthrough reaches its
    // last page, BUY does not make the day startable.
    FirstDays::Step{"shop walkthrough before its last page", any_day, Products::Any, TimeBoosters::Any, 0,
                    bits(Hold::StartDay), {ShopPage::FirstReward, ShopPage::CloseShop}, any},
    // Each booster is sold at its own page.
    FirstDays::Step{"feed booster page", any_day, Products::Any, TimeBoosters::Any, 0, 0, {ShopPage::BuyFeed, ShopPage::BuyFeed},
                    any, bits(Allow::FeedSale)},
    FirstDays::Step{"time booster page", any_day, Products::Any, TimeBoosters::Any, 0, 0, {ShopPage::BuyTime, ShopPage::BuyTime},
                    any, bits(Allow::TimeSale)},
    // The field walkthrough's first pages hold scaring and the camera back until the booster
    // panel is out and the time booster used.
    FirstDays::Step{"field walkthrough ahead of the day", any_day, Products::Any, TimeBoosters::Any, 0,
                    bits(Hold::Scaring, Hold::Camera), any, {FieldPage::BoosterPanel, FieldPage::UseTimeBooster}},
    // The day's panels (the first day's pages, the second day's and its follow-up) keep the field
    // and the camera still while they show.
    FirstDays::Step{"a day's panel open", any_day, Products::Any, TimeBoosters::Any, 0,
                    bits(Hold::Field, Hold::Camera), any, any, 0, {DayPanel::FirstDay, DayPanel::FollowUp}},
};

bool in(PageSpan span, int page) {
    return span.first <= page && page <= span.last;
}

bool products_match(Products want, int products) {
    switch (want) {
        case Products::Any:
            return true;
        case Products::None:
            return products == 0;
        case Products::Two:
            return products == 2;
    }
    return false;
}

bool boosters_match(TimeBoosters want, int boosters) {
    switch (want) {
        case TimeBoosters::Any:
            return true;
        case TimeBoosters::None:
            return boosters == 0;
        case TimeBoosters::Some:
            return boosters > 0;
    }
    return false;
}

}  // namespace

std::span<const FirstDays::Step> FirstDays::steps() {
    return kSteps;
}

bool FirstDays::is_on(const Step& step, Progress progress) {
    return (step.day == kAnyDay || step.day == progress.day) &&
           products_match(step.products, progress.starter_products) &&
           boosters_match(step.boosters, progress.time_boosters) && in(step.shop_page, progress.pages.shop) &&
           in(step.field_page, progress.pages.field) && in(step.panel, progress.pages.panel);
}

bool FirstDays::guides(Guide g) const {
    for (const Step& step : kSteps)
        if (is_on(step, progress_) && (step.guides & bit(g))) return true;
    return false;
}

bool FirstDays::holds(Hold h) const {
    for (const Step& step : kSteps)
        if (is_on(step, progress_) && (step.holds & bit(h))) return true;
    return false;
}

bool FirstDays::allows(Allow a) const {
    for (const Step& step : kSteps)
        if (is_on(step, progress_) && (step.allows & bit(a))) return true;
    return false;
}

}  // namespace farm
