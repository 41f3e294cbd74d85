#pragma once

// The first days' script: the walkthroughs of the first day, of the booster shop and field, and
// of the merge board, written as one table of steps. Each step has a condition on the farm's
// progress and lists what it guides (a panel it opens, a page a player action turns) and what it
// holds back from ordinary play (the day timer, BUY, the merge board, the rewards of a saved game).
//
// Who owns it: nobody; it is a value. The game controller builds one from the farm
// (`Game_controller::first_days()`), and a component asks it a question about the step instead of
// testing the day:
//
//     if (gc->first_days().guides(FirstDays::Guide::MergeSteps)) ...   // a merge turns the page
//     if (gc->first_days().holds(FirstDays::Hold::BoosterSales)) ...   // BUY only at its page
//
// The pages themselves, and the flags they set while they show (scaring and the camera held, the
// start-day button disabled), belong to the tutorials; the script decides which of them run.

#include <cstdint>
#include <span>
#include <string_view>

class FirstDays {
public:
    // What the script reads of the farm.
    struct Progress {
        int day = 0;               // days played to their end: the first day is played at 0
        int starter_products = 0;  // products of the kind the first day is played with, not yet placed
        int time_boosters = 0;     // time boosters owned
    };

    // What a step adds to play.
    enum class Guide : std::uint8_t {
        WelcomeHints,        // the welcome panel and the finger hints of the first night
        FirstDayPanel,       // the day opens with the first-day panel
        FirstDayEndPanel,    // the day's end shows the first day's end panel before the finish screen
        SecondDayPanel,      // the day opens with the second-day panel and the field walkthrough
        MergeHint,           // the merge button's pointing hint comes back with the night
        MergeWalkthrough,    // the merge walkthrough shows on the merge panel
        MergeSteps,          // merges and sales turn the merge walkthrough
        ShopWalkthrough,     // the booster shop walkthrough runs; the shop, grants, BUY and START DAY turn it
        ShopAfterMerge,      // closing the merge panel starts the booster shop walkthrough
        ShopAtLoad,          // a load of the farm starts the booster shop walkthrough
        ShopLastPageAtLoad,  // a load of the farm shows the shop walkthrough's last page
        FieldSteps,          // the booster panel, a time booster and a feed drop turn the field walkthrough
        FirstNightGrants,    // the reward button pays the first night's two grants
    };

    // What a step keeps from ordinary play.
    enum class Hold : std::uint8_t {
        DayTimer,      // the day timer does not start with the day; a panel or booster starts it
        BoosterSales,  // BUY sells a booster only at the walkthrough's page for it
        MergeBoard,    // the merge button opens the merge introduction instead of the board
        LifeGrants,    // the reward button pays none of the saved game's two grants
    };

    enum class Products : std::uint8_t { Any, None, Two };
    enum class TimeBoosters : std::uint8_t { Any, None, Some };

    // One row of the table: the step is on when the day matches and both counts match.
    struct Step {
        std::string_view name;
        int day;
        Products products;
        TimeBoosters boosters;
        std::uint32_t guides;  // bits of Guide
        std::uint32_t holds;   // bits of Hold
    };

    explicit FirstDays(Progress progress) : progress_(progress) {}

    bool guides(Guide g) const;
    bool holds(Hold h) const;

    // The table, for its test and for anyone reading the script.
    static std::span<const Step> steps();
    static bool is_on(const Step& step, Progress progress);

private:
    Progress progress_;
};
