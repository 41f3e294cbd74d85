#include "core/first_days.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace farm;

namespace {

using Guide = FirstDays::Guide;
using Hold = FirstDays::Hold;
using Allow = FirstDays::Allow;
using Pages = FirstDays::Pages;

constexpr Guide kAllGuides[] = {Guide::WelcomeHints,    Guide::FirstDayPanel,      Guide::FirstDayEndPanel,
                                Guide::SecondDayPanel,  Guide::MergeHint,          Guide::MergeWalkthrough,
                                Guide::MergeSteps,      Guide::ShopWalkthrough,    Guide::ShopAfterMerge,
                                Guide::ShopAtLoad,      Guide::ShopLastPageAtLoad, Guide::FieldSteps,
                                Guide::FirstNightGrants};
constexpr Hold kAllHolds[] = {Hold::DayTimer, Hold::BoosterSales, Hold::MergeBoard, Hold::LifeGrants,
                              Hold::StartDay, Hold::Scaring,      Hold::Field,      Hold::Camera};
constexpr Allow kAllAllows[] = {Allow::FeedSale, Allow::TimeSale};

// What the second night and day guide and hold whatever is left to place or owned.
const std::set<Guide> kSecondNight = {Guide::FirstDayEndPanel, Guide::SecondDayPanel,  Guide::MergeHint,
                                      Guide::MergeSteps,       Guide::ShopWalkthrough, Guide::FieldSteps,
                                      Guide::FirstNightGrants};
const std::set<Hold> kSecondNightHolds = {Hold::DayTimer, Hold::BoosterSales, Hold::LifeGrants};

std::set<Guide> with(std::set<Guide> base, std::initializer_list<Guide> more) {
    base.insert(more);
    return base;
}
std::set<Hold> with(std::set<Hold> base, std::initializer_list<Hold> more) {
    base.insert(more);
    return base;
}

struct Case {
    std::string what;
    FirstDays::Progress progress;
    std::set<std::string_view> steps_on;
    std::set<Guide> guides;
    std::set<Hold> holds;
    std::set<Allow> allows = {};
};

// The second night with one product left to place and no time booster, at a walkthrough page:
// what the night guides and holds whatever the page, and the steps the page adds.
Case at_pages(std::string what, Pages pages, std::set<std::string_view> page_steps, std::set<Hold> page_holds,
              std::set<Allow> allows = {}) {
    std::set<std::string_view> on = {"second night and day", "booster shop ahead"};
    on.insert(page_steps.begin(), page_steps.end());
    std::set<Hold> holds = with(kSecondNightHolds, {Hold::MergeBoard});
    holds.insert(page_holds.begin(), page_holds.end());
    return {std::move(what), {1, 1, 0, pages}, on, with(kSecondNight, {Guide::ShopAfterMerge}), holds, allows};
}

std::vector<Case> cases() {
    return {
        {"a new game",
         {0, 0, 0},
         {"first day"},
         {Guide::WelcomeHints, Guide::FirstDayPanel},
         {Hold::DayTimer, Hold::LifeGrants}},
        // Products and boosters do not bring the second night's walkthroughs forward.
        {"the first day with two products and a time booster",
         {0, 2, 1},
         {"first day"},
         {Guide::WelcomeHints, Guide::FirstDayPanel},
         {Hold::DayTimer, Hold::LifeGrants}},
        {"the first night over, its two products waiting",
         {1, 2, 0},
         {"second night and day", "merge walkthrough", "booster shop ahead"},
         with(kSecondNight, {Guide::MergeWalkthrough, Guide::ShopAfterMerge}),
         with(kSecondNightHolds, {Hold::MergeBoard})},
        // Only exactly two products make the merge walkthrough; the board is still introduced.
        {"three products waiting",
         {1, 3, 0},
         {"second night and day", "booster shop ahead"},
         with(kSecondNight, {Guide::ShopAfterMerge}),
         with(kSecondNightHolds, {Hold::MergeBoard})},
        {"one product left to place",
         {1, 1, 0},
         {"second night and day", "booster shop ahead"},
         with(kSecondNight, {Guide::ShopAfterMerge}),
         with(kSecondNightHolds, {Hold::MergeBoard})},
        {"everything placed, no time booster",
         {1, 0, 0},
         {"second night and day", "booster shop ahead", "booster shop at load"},
         with(kSecondNight, {Guide::ShopAfterMerge, Guide::ShopAtLoad}),
         with(kSecondNightHolds, {Hold::MergeBoard})},
        // Once the time booster is bought the merge button opens the board itself.
        {"everything placed, the time booster bought",
         {1, 0, 1},
         {"second night and day", "booster shop bought"},
         with(kSecondNight, {Guide::ShopLastPageAtLoad}),
         kSecondNightHolds},
        {"two products and a time booster after a restart",
         {1, 2, 1},
         {"second night and day", "merge walkthrough"},
         with(kSecondNight, {Guide::MergeWalkthrough}),
         kSecondNightHolds},
        {"the third day", {2, 0, 0}, {}, {}, {}},
        {"the fourth day with two products", {3, 2, 0}, {}, {}, {}},
        {"a long-played farm", {400, 0, 5}, {}, {}, {}},
        // The booster walkthrough's pages: until the shop walkthrough's last page BUY does not make
        // the day startable, each booster sells at its own page, and the field walkthrough's first
        // two pages keep the field and the camera still.
        at_pages("no walkthrough page", {-1, -1}, {}, {}),
        at_pages("the shop walkthrough's first reward", {0, -1}, {"shop walkthrough before its last page"},
                 {Hold::StartDay}),
        at_pages("the feed booster's page", {3, -1}, {"shop walkthrough before its last page", "feed booster page"},
                 {Hold::StartDay}, {Allow::FeedSale}),
        at_pages("the time booster's page", {4, -1}, {"shop walkthrough before its last page", "time booster page"},
                 {Hold::StartDay}, {Allow::TimeSale}),
        at_pages("closing the shop", {5, -1}, {"shop walkthrough before its last page"}, {Hold::StartDay}),
        at_pages("the shop walkthrough's last page", {6, -1}, {}, {}),
        at_pages("the field walkthrough asks for the booster panel", {-1, 0}, {"field walkthrough ahead of the day"},
                 {Hold::Scaring, Hold::Camera}),
        at_pages("the field walkthrough asks for a time booster", {-1, 1}, {"field walkthrough ahead of the day"},
                 {Hold::Scaring, Hold::Camera}),
        at_pages("the field walkthrough asks for a feed drop", {-1, 2}, {}, {}),
        // The day's panels hold the whole field, not only its scaring, and the camera.
        at_pages("the second day's panel", {-1, -1, 1}, {"a day's panel open"}, {Hold::Field, Hold::Camera}),
        at_pages("the follow-up panel over the feed drop page", {-1, 2, 2}, {"a day's panel open"},
                 {Hold::Field, Hold::Camera}),
        // A page holds what it holds on whatever day it shows; past the first days nothing else is.
        {"walkthrough pages on a later day",
         {4, 0, 0, {3, 0}},
         {"shop walkthrough before its last page", "feed booster page", "field walkthrough ahead of the day"},
         {},
         {Hold::StartDay, Hold::Scaring, Hold::Camera},
         {Allow::FeedSale}},
        {"the first day's panel", {0, 0, 0, {-1, -1, 0}}, {"first day", "a day's panel open"},
         {Guide::WelcomeHints, Guide::FirstDayPanel},
         {Hold::DayTimer, Hold::LifeGrants, Hold::Field, Hold::Camera}},
    };
}

TEST(FirstDays, EachProgressGuidesAndHoldsWhatItsStepsSay) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        std::set<std::string_view> on;
        for (const FirstDays::Step& step : FirstDays::steps())
            if (FirstDays::is_on(step, c.progress)) on.insert(step.name);
        EXPECT_EQ(on, c.steps_on);

        const FirstDays script(c.progress);
        for (Guide g : kAllGuides)
            EXPECT_EQ(script.guides(g), c.guides.count(g) == 1) << "guide " << static_cast<int>(g);
        for (Hold h : kAllHolds)
            EXPECT_EQ(script.holds(h), c.holds.count(h) == 1) << "hold " << static_cast<int>(h);
        for (Allow a : kAllAllows)
            EXPECT_EQ(script.allows(a), c.allows.count(a) == 1) << "allow " << static_cast<int>(a);
    }
}

// Every step of the table is on for some progress above: a step added without a case fails here.
TEST(FirstDays, TheCasesReachEveryStep) {
    std::set<std::string_view> reached;
    for (const Case& c : cases()) reached.insert(c.steps_on.begin(), c.steps_on.end());
    for (const FirstDays::Step& step : FirstDays::steps())
        EXPECT_EQ(reached.count(step.name), 1u) << step.name;
}

}  // namespace
