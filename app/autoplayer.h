// A player of our own: plays the farm night after night the way a person does, through the real
// input path only, and writes one line of CSV a night.
//
// What it holds: `AutoplayPlan` (what to play and how), `autoplay` (plays it on a live runner)
// and `run_autoplay_in_window` (the same, shown in a window). It reads what a player sees: the
// interface (which buttons show, the gold, the board's cells, the signs) and where the animals are
// on the screen. With a picture of the screen (a window) it herds by the marks it sees there; a
// headless run has no picture, so it takes the animals' screen positions through the camera, as
// the picture would show them. It never moves anything itself: every act is a tap, a press or a
// drag of the scenario commands.
// Who uses it: the program, for `--autoplay DAYS`.
// How to use it: fill a plan, hand it the runner once the farm is on show, and read the exit
// status (0 played out; 1 a restored night broke its journal; 2 the journal cannot be written;
// 4 the game stopped the player short: neither its state nor its day changed for 15 minutes).
//
// The journal (optional) is for the soak that kills the game mid-night: it holds the farm as it
// stood at the night's start and after each act that changed gold, products or animals. A run
// that finds a journal checks that the farm it restored is one of those states.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "app/options.h"
#include "app/runner.h"

namespace app {

class GameWindow;

struct AutoplayPlan {
    int days = 0;        ///< days to play; the night after the last is played out too
    bool touch = false;  ///< taps as touches
    /// Kill the game (SIGKILL) at a moment drawn from this seed in the first night the run reaches
    /// by playing a day, as a phone's power would: nothing is closed or flushed.
    std::optional<std::uint64_t> kill_seed;
    std::optional<std::string> journal;  ///< the soak's record of each night (above)
};

/// Plays the plan on `runner`, whose farm is on show, writing the CSV to `out`. Returns the exit
/// status (see the header's comment).
int autoplay(Runner& runner, const AutoplayPlan& plan, std::FILE* out);

/// `autoplay` drawn into the window after every frame, herding by the pictures; closing the window
/// ends it.
int run_autoplay_in_window(GameWindow& window, const Options& options, Runner& runner, const AutoplayPlan& plan);

/// The CSV's header line (no line end): the night's figures, then the animals of each kind in the
/// order the paddocks are sold, then the resident memory at the night's end (MB).
const std::string& autoplay_csv_header();

}  // namespace app
