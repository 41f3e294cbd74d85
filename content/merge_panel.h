// The merge panel: the board of cells where the day's products are merged, the eight product
// buttons with the counts waiting, the sell control and the close control; and the catalogue of the
// 32 products that can stand on the board.
#pragma once

#include "merge/type_of_objects.h"
#include "content/farm_rooms.h"
#include "platform/scene.h"

namespace farm {
class Container;
class Game_controller;
class MergeUI;
class SwitchButton;
}  // namespace farm

namespace content {

/// Columns and rows of the board.
inline constexpr int kBoardColumns = 4;
inline constexpr int kBoardRows = 4;

/// The catalogue: every kind's four products, their prices and pictures.
const TypeOfObjects& merge_catalogue();

/// Builds the merge panel (hidden) under the canvas `root`, registers it, hands the farm's core
/// (from the controller) to the panel and the merge rule, and wires the merge switch. Returns the
/// panel's products component (the merge button's badge is handed to it where the badge is built).
MergeUI& build_merge_panel(engine::Scene& s, engine::Transform& root, Container& c, Game_controller& gc,
                           SwitchButton& merge_switch);

/// Builds the merge board's walkthrough (hidden) over the merge panel `panel`, wired to the board,
/// the product buttons built before it and the panel's farm core, whose board events move it on;
/// registers it (`Container::Merge_tutorial`).
void build_merge_tutorial(engine::Scene& s, engine::Transform& panel, Container& c, MergeUI& ui);

}  // namespace content
