// The farm's core as the rooms below the game controller see it: the one farm state, its event
// hub, the commands that change it, and the first days' script read from the state.
//
// What it holds: three references, and where to ask which walkthrough pages show (the scene's
// author points it at the walkthroughs; until then no page shows).
// Who owns it: the game controller owns the state, the hub and the commands, and hands out this
// view of them (`Game_controller::core()`). The scene's author (content/) gives it to each
// component that reads the farm, listens to it or acts on it, as `FarmCore* core`; it stays valid
// while the scene lives.
// How to use it:
//     core->state.time_boosters                       // read the farm
//     core->events.subscribe<DayStarted>(...)         // learn of a change (keep the Subscription)
//     core->commands.buy_booster(...)                 // change it: one action, one transaction
//     core->first_days().holds(FirstDays::Hold::...)  // ask the first days' script
// A component never reaches the controller itself: what it needs to know it hears as an event,
// and what it needs to do it asks of a command.
#pragma once

#include <functional>

#include "core/events.h"
#include "core/farm_state.h"
#include "core/first_days.h"
#include "save/farm_commands.h"

namespace farm {

struct FarmCore {
    FarmState& state;
    FarmEvents& events;
    FarmCommands& commands;
    /// The walkthrough pages on show; the pages are the walkthrough's own state.
    std::function<FirstDays::Pages()> shown_pages = {};

    /// The first days' script at the farm's progress now.
    FirstDays first_days() const {
        return FirstDays({state.day, state.res[kind_index(kStarterKind)], state.time_boosters,
                          shown_pages ? shown_pages() : FirstDays::Pages{}});
    }
};

}  // namespace farm
