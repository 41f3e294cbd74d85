// Scenario scripts: one command a line, driving the real game through its real input path.
// The language is described in the README.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/runner.h"
#include "core/kinds.h"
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

/// Whether `command` is one that a recording writes (`step`, `input`, `window`, ...).
bool is_recorded_command(const std::string& command);
/// Checks the values of a line of those commands (any other line passes); fills `why` when
/// they are wrong.
bool recorded_line_ok(const ScenarioLine& line, std::string& why);

/// Reads and checks the script in `file`. Returns nothing and fills `error` with one line
/// naming the file (and the line) when it cannot be read or is malformed.
std::optional<std::vector<ScenarioLine>> load_scenario(const std::string& file, std::string& error);

/// Plays checked script lines (read from `file`, which names them in messages) against a live
/// game, with taps aimed through the scene's main camera; `screenshot` (may be empty) takes the
/// pictures the script asks for. Returns the exit status (0 passed, 1 an expectation failed,
/// 2 the script could not be played) and prints what went wrong on stderr. An internal error
/// is thrown on, its message starting with the script line.
int play_scenario(Runner& runner, const std::vector<ScenarioLine>& lines, const std::string& file, bool touch,
                  std::function<bool(const std::string& file, std::string& error)> screenshot = {},
                  std::function<void(float dt)> pace = {});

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
    /// Called before each recorded frame with its step, seconds (a window replay keeps the
    /// recorded pace here); may be empty.
    std::function<void(float dt)> pace;

    Outcome run(const std::vector<ScenarioLine>& lines);

private:
    Outcome step(const ScenarioLine& line);
    /// The commands a recording writes.
    Outcome play_recorded(const ScenarioLine& line);
    Outcome play_window_event(const ScenarioLine& line);
    void queue_input(const ScenarioLine& line);
    void frames(int n);
    void pointer_tap(engine::Vec2 p);
    /// Drags from `from` to where `to` aims at each step (a moving target is followed), rests and
    /// lets go; `to` giving nothing keeps the last point.
    void drag(engine::Vec2 from, const std::function<std::optional<engine::Vec2>()>& to);
    Outcome herd(const std::string& kind, double seconds);
    /// `herd` played from the pictures alone: the marks of `kind` seen on the screen, never the
    /// scene's or the snapshot's positions, decide where to tap.
    Outcome herd_by_eye(farm::AnimalKind kind, double seconds);

    bool on_screen(engine::Vec2 p) const;
    /// Why a press at the centre of the named interface element would not reach it (outside
    /// the screen, or under another element); nothing when it would. Fills `centre`.
    std::optional<std::string> unreachable_element(const engine::Scene& scene, const engine::SceneObject& o,
                                                   const std::string& name, engine::Vec2& centre) const;
    /// Why a tap at `p`, where `what` is seen in the field, would not reach the field: it is
    /// taken by an interface element that is not part of `own` (null: any element covers).
    std::optional<std::string> covered_field_point(const engine::Scene& scene, engine::Vec2 p, const std::string& what,
                                                   const engine::SceneObject* own) const;
    /// The centre of the named interface element at one end of a drag, checked as `press` checks
    /// a control: it is shown, on the screen and not under another element.
    Outcome aim_at_element(const engine::Scene& scene, const std::string& name, engine::Vec2& centre) const;

    Runner* runner_;
    bool touch_;
    /// A recording's frames before the farm took over: played while the loading screen is
    /// still on show here (a run without art loads in fewer frames), skipped once the farm is.
    bool recorded_loading_ = false;
    bool ended_ = false;  ///< a recorded quit ends the script
};

}  // namespace app
