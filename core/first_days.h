#pragma once

// The first days' script: the walkthroughs of the first day, of the booster shop and field, and
// of the merge board, written as one table of steps. Each step has a condition on the farm's
// progress and lists what it guides (a panel it opens, a page a player action turns) and what it
// holds back from ordinary play (the day timer, BUY, the merge board, the rewards of a saved game).
//
// Who owns it: nobody; it is a value. The farm's core builds one from the farm and from the
// walkthrough pages on show (`FarmCore::first_days()`), and a component asks it a question about
// the step instead of testing the day or reaching the tutorial:
//
//     if (core->first_days().guides(FirstDays::Guide::MergeSteps)) ...   // a merge turns the page
//     if (core->first_days().holds(FirstDays::Hold::Scaring)) ...        // the field walkthrough asks first
//     if (core->first_days().allows(FirstDays::Allow::FeedSale)) ...     // BUY at the feed booster's page
//
// Which page shows is the booster walkthrough's own state (it turns its pages); the script only
// maps a page to what it holds back (START DAY, scaring, the field, the camera) or lets through
// (BUY). The day's panels are pages too: while one shows, the field and the camera stand still.

#include <cstdint>
#include <span>
#include <string_view>

namespace farm {

class FirstDays {
public:
    /// The shop walkthrough's pages, by what each asks of the player.
    struct ShopPage {
        static constexpr int FirstReward = 0, SecondReward = 1, OpenShop = 2, BuyFeed = 3, BuyTime = 4,
                             CloseShop = 5, StartDay = 6;
    };
    /// The field walkthrough's pages: bring out the booster panel, use a time booster, drop a feed.
    struct FieldPage {
        static constexpr int BoosterPanel = 0, UseTimeBooster = 1, DropFeed = 2;
    };
    /// The day's panels that hold the field.
    struct DayPanel {
        static constexpr int FirstDay = 0, SecondDay = 1, FollowUp = 2;
    };

    /// The walkthrough pages on show, each -1 when none shows.
    struct Pages {
        int shop = -1;   // the shop walkthrough of the second night: 0 to 6
        int field = -1;  // the field walkthrough of the second day: 0 to 2
        int panel = -1;  // the day's panels: 0 the first day's, 1 the second day's, 2 its follow-up
    };

    // What the script reads of the farm.
    struct Progress {
        int day = 0;               // days played to their end: the first day is played at 0
        int starter_products = 0;  // products of the kind the first day is played with, not yet placed
        int time_boosters = 0;     // time boosters owned
        Pages pages{};             // the walkthrough pages on show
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
        StartDay,      // a press on BUY does not make the day startable (the shop walkthrough asks first)
        Scaring,       // a tap on the field scares nothing
        Field,         // the field takes no input at all
        Camera,        // the camera stands still
    };

    // What a step lets through that a hold keeps back.
    enum class Allow : std::uint8_t {
        FeedSale,  // BUY sells a feed booster while the booster sales are held
        TimeSale,  // BUY sells a time booster while the booster sales are held
    };

    enum class Products : std::uint8_t { Any, None, Two };
    enum class TimeBoosters : std::uint8_t { Any, None, Some };

    /// The pages a step is on at, from `first` to `last`; -1 is "no page shows".
    struct PageSpan {
        int first;
        int last;
    };
    static constexpr PageSpan kAnyPage{-1, 1 << 16};
    /// A step on whatever the day.
    static constexpr int kAnyDay = -1;

    // One row of the table: the step is on when the day, both counts and both pages match.
    struct Step {
        std::string_view name;
        int day;
        Products products;
        TimeBoosters boosters;
        std::uint32_t guides;  // bits of Guide
        std::uint32_t holds;   // bits of Hold
        PageSpan shop_page = kAnyPage;
        PageSpan field_page = kAnyPage;
        std::uint32_t allows = 0;  // bits of Allow
        PageSpan panel = kAnyPage;
    };

    explicit FirstDays(Progress progress) : progress_(progress) {}

    bool guides(Guide g) const;
    bool holds(Hold h) const;
    bool allows(Allow a) const;

    // The table, for its test and for anyone reading the script.
    static std::span<const Step> steps();
    static bool is_on(const Step& step, Progress progress);

private:
    Progress progress_;
};

}  // namespace farm
