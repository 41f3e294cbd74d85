// The command line of the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

/// The smallest screen the game supports, pixels: a phone's 360 across, held upright or on its
/// side. Smaller, the interface's texts drop below a legible size; the window will not shrink
/// below it and `--size` refuses less.
inline constexpr int kSmallestScreenSide = 360;

struct Options {
    bool headless = false;
    std::uint64_t seed = 0;
    bool seed_given = false;
    std::optional<std::string> data_dir;
    bool fresh_data = false;
    std::optional<std::string> script;
    std::optional<std::string> screenshot;
    std::vector<std::pair<std::string, int>> prefs;
    int width = 1280;
    int height = 720;
    bool touch = false;
    /// Scripts and pictures start on the loading screen, not when the farm takes over.
    bool from_loading = false;
    int quality = -1;  ///< -1: the saved setting
    /// Mix what the game played into this WAV file at the end (runs without a sound device).
    std::optional<std::string> record_sound;
    /// Write the session as a script that replays it into this file (and its end's snapshot
    /// into FILE.json).
    std::optional<std::string> record;
    bool path_test = false;  ///< start in the path test scene instead of the game
    /// Let the game's own player play this many days (app/autoplayer.h), with its soak's kill
    /// seed and journal.
    std::optional<int> autoplay;
    std::optional<std::uint64_t> kill_seed;
    std::optional<std::string> journal;
    bool help = false;

    /// Scripts and pictures wait for the farm to take over from the loading screen (the path
    /// test scene has none).
    bool starts_on_loading_screen() const { return !from_loading && !path_test; }
};

/// Parses the arguments; on a mistake returns nothing and fills `error` with one line.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);

/// The usage text printed by --help.
const char* usage();

}  // namespace app
