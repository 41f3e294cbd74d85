#include "core/first_days.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Guide = FirstDays::Guide;
using Hold = FirstDays::Hold;

constexpr Guide kAllGuides[] = {Guide::WelcomeHints,    Guide::FirstDayPanel,      Guide::FirstDayEndPanel,
                                Guide::SecondDayPanel,  Guide::MergeHint,          Guide::MergeWalkthrough,
                                Guide::MergeSteps,      Guide::ShopWalkthrough,    Guide::ShopAfterMerge,
                                Guide::ShopAtLoad,      Guide::ShopLastPageAtLoad, Guide::FieldSteps,
                                Guide::FirstNightGrants};
constexpr Hold kAllHolds[] = {Hold::DayTimer, Hold::BoosterSales, Hold::MergeBoard, Hold::LifeGrants};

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
};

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
