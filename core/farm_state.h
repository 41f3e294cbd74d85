// The farm's working state, as plain data.
//
// What it holds: the gold owned, the day counter, each kind's animals, products waiting for the
// board and the day's losses, the booster stocks, and the day's run (its length, its timer, whether
// it runs, whether it ended with every animal home in time, the losses' sum, the game's mode), and how many times the progress reached the store.
// Who owns it: the game controller owns the one farm state of a game scene; its named fields
// (`Day`, `Goose_count`, `timer`, ...) are references into it, so every caller reads the same
// values. Gold is one value for the whole process (it outlives a reload of the scene), so it is a
// static member here, and `Game_controller::gold` names it too.
// How to use it: read it freely; change the progress through the farm's commands
// (save/farm_commands.h), which commit each action in one transaction and publish what changed.
// The day's run is changed by the controller that runs the day.
#pragma once

#include "core/kinds.h"

namespace farm {

/// The game's four modes: the manager mode between days, the day itself, the finish screen and
/// the result screen.
enum class FarmMode : int { InMenu = 0, Ingame = 1, Finish = 2, Result = 3 };

struct FarmState {
    /// Gold owned: one value for the whole process.
    static inline int gold = 0;
    int day = 0;

    PerKind<int> count{};  // animals owned
    PerKind<int> res{};    // products waiting for the board
    PerKind<int> died{};   // the last day's losses

    int feed_boosters = 0;
    int time_boosters = 0;

    int day_length = 0;
    float timer = 0.f;
    bool day_active = false;
    float dead_count = 0.f;
    /// The day's run ended because every bought paddock had shut on its whole herd before the
    /// timer ran out (not by the timer, whatever the day's count says afterwards).
    bool all_home_in_time = false;
    FarmMode mode = FarmMode::InMenu;

    /// How many times the progress reached the store in one transaction (for tests and snapshots).
    int saves = 0;

    int total_animals() const;
    int total_products() const;
};

}  // namespace farm
