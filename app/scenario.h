// Scenario scripts: one command a line, driving the real game through its real input path.
// The language is described in the README.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/runner.h"
#include "platform/math.h"

namespace app {

struct ScenarioLine {
    int number = 0;                 ///< line number in the file, from 1
    std::string command;
    std::vector<std::string> args;  ///< the words after the command
    std::string rest;               ///< everything after the command, trimmed (for expect values)
};

/// Reads a script. Returns nothing and fills `error` ("line N: ...") on a malformed line.
std::optional<std::vector<ScenarioLine>> parse_scenario(const std::string& text, std::string& error);

/// Reads and checks the script in `file`. Returns nothing and fills `error` with one line
/// naming the file (and the line) when it cannot be read or is malformed.
std::optional<std::vector<ScenarioLine>> load_scenario(const std::string& file, std::string& error);

/// Plays checked script lines (read from `file`, which names them in messages) against a live
/// game, with taps aimed through the scene's main camera; `screenshot` (may be empty) takes the
/// pictures the script asks for. Returns the exit status (0 passed, 1 an expectation failed,
/// 2 the script could not be played) and prints what went wrong on stderr. An internal error
/// is thrown on, its message starting with the script line.
int play_scenario(Runner& runner, const std::vector<ScenarioLine>& lines, const std::string& file, bool touch,
                  std::function<bool(const std::string& file, std::string& error)> screenshot = {});

/// Runs parsed scripts against a live game.
class Scenario {
public:
    /// Exit status of a run: 0 passed, 1 an expectation failed, 2 a command could not be carried out.
    struct Outcome {
        int status = 0;
        std::string message;
    };

    explicit Scenario(Runner& runner, bool touch) : runner_(&runner), touch_(touch) {}

    /// Maps a ground point to the screen pixel where it is seen; set once the game has a camera.
    std::function<std::optional<engine::Vec2>(engine::Vec3)> world_to_screen;
    /// Renders the current frame into a PNG; set when a renderer is available.
    std::function<bool(const std::string& file, std::string& error)> screenshot;

    Outcome run(const std::vector<ScenarioLine>& lines);

private:
    Outcome step(const ScenarioLine& line);
    void frames(int n);
    void pointer_tap(engine::Vec2 p);
    void drag(engine::Vec2 from, engine::Vec2 to);
    Outcome herd(const std::string& kind, double seconds);

    Runner* runner_;
    bool touch_;
};

}  // namespace app
