// The game's screens on one canvas: the manager screen with the booster shop, the gold bar and
// the merge panel, the day's booster inventory and timer, the start-of-day banner, the finish and
// result screens, the tutorials of the first days and their pointing hints. Each widget keeps the
// name that scripts and tests press and read it by.
#pragma once

#include "platform/scene.h"
#include "content/farm_rooms.h"

namespace farm {
class Container;
class Game_controller;
}  // namespace farm

namespace content {

/// Builds every screen and registers it in `c` and `gc`.
void build_screens(engine::Scene& s, Container& c, Game_controller& gc);

}  // namespace content
