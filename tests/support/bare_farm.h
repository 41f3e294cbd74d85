// A farm's core with no game controller behind it: its state, its events and its commands, for the
// tests that hand a component the farm and publish to it directly. Declared in this order, since
// each member refers to those above it.
#pragma once

#include "core/events.h"
#include "core/farm_state.h"
#include "save/farm_commands.h"
#include "save/farm_core.h"

namespace farm {

struct BareFarm {
    FarmState farm;
    FarmEvents events;
    FarmCommands commands{farm, events};
    FarmCore core{farm, events, commands};
};

}  // namespace farm
