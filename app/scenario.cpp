/*
 * Reads a scenario script and plays it against the running game. Parsing checks the commands,
 * argument counts, numbers and most names before anything runs, and the steps rely on that when
 * they index and convert their arguments. A step finds its target in the current scene, checks
 * that the pointer can reach it, queues input on the runner and plays frames so that the game
 * takes it. An outcome of 0 means done, 1 an expectation that did not hold and 2 a step that could
 * not be carried out; the first outcome other than 0 ends the run. Commands written by a recording
 * are handed to their own player.
 */
#include "app/scenario.h"
#include "content/farm_rooms.h"

#include <cstdio>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "app/eye_player.h"
#include "app/number_text.h"
#include "app/snapshot.h"
#include "content/art/kind_marks.h"
#include "platform/json.h"
#include "platform/render/image.h"
#include "platform/camera.h"
#include "platform/files.h"
#include "herd/animal_paddock.h"
#include "herd/player.h"
#include "core/kinds.h"
#include "platform/ui/ui.h"

namespace app {

using nlohmann::json;

namespace {

// The limits count the words after the command; the usage text ends the parser's error messages.
struct CommandSpec {
    int min_args;
    int max_args;  // -1: any
    const char* usage;
};

// Built on the first call and shared afterwards. A new command needs an entry here, one in
// numeric_args() if it takes numbers, and a branch in Scenario::step(): without that branch it
// would parse, do nothing and count as done.
const std::map<std::string, CommandSpec>& commands() {
    static const std::map<std::string, CommandSpec> table = {
        {"wait", {1, 1, "wait SECONDS"}},
        {"frames", {1, 1, "frames N"}},
        {"press", {1, 1, "press NAME"}},
        {"tap", {2, 2, "tap X Y"}},
        {"tap-world", {2, 2, "tap-world X Z"}},
        {"mouse-down", {3, 3, "mouse-down BUTTON X Y"}},
        {"mouse-move", {2, 2, "mouse-move X Y"}},
        {"mouse-up", {1, 1, "mouse-up BUTTON"}},
        {"scroll", {1, 1, "scroll AMOUNT"}},
        {"touch-down", {3, 3, "touch-down ID X Y"}},
        {"touch-move", {3, 3, "touch-move ID X Y"}},
        {"touch-up", {1, 1, "touch-up ID"}},
        {"drag", {2, 2, "drag FROM TO"}},
        {"drag-to-world", {3, 3, "drag-to-world FROM X Z"}},
        {"dump", {1, 1, "dump FILE"}},
        {"expect", {3, -1, "expect PATH OP VALUE"}},
        {"screenshot", {1, 1, "screenshot FILE"}},
        {"herd", {2, 2, "herd KIND SECONDS"}},
        {"herd-by-eye", {2, 2, "herd-by-eye KIND SECONDS"}},
        {"tap-object", {1, 1, "tap-object NAME"}},
        {"tap-animal", {2, 2, "tap-animal KIND N"}},
        {"drag-to-animal", {3, 3, "drag-to-animal FROM KIND N"}},
        {"wait-scene", {1, 1, "wait-scene loading|game"}},
        // What a recording writes (see app/recording.h).
        {"recording", {1, -1, "recording BUILD"}},
        {"start", {1, -1, "start WHAT VALUES"}},
        {"step", {1, 1, "step SECONDS"}},
        {"input", {1, 4, "input CALL VALUES"}},
        {"device", {1, 1, "device touch|mouse"}},
        {"window", {1, 3, "window resize W H|hidden|shown|quit"}},
        {"takeover", {0, 0, "takeover"}},
    };
    return table;
}

// Dropping '\r' lets scripts with Windows line ends parse like others. Text of blanks alone
// becomes empty.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

/// What a numeric argument stands for, and the values it may take.
struct NumberRule {
    // Both ends belong to the range.
    double min, max;
    bool whole;
    const char* range;  ///< the limits, in the words of the error message
};

// A wait is limited to an hour: a longer one is a slip of the finger (the script would run for
// hours), not a test. Coordinates are screen pixels or ground metres; a million of either is far
// beyond any screen or farm.
constexpr NumberRule kSeconds{0., 3600., false, "waits run from 0 to 3600 seconds"};
constexpr NumberRule kFrames{0., 3600. * 60., true, "frame counts run from 0 to 216000, an hour of frames"};
// Pixels and metres share this rule, so negative values pass. A plain tap or mouse command is not
// held to the screen's size either; only commands that aim at something in the scene check that.
constexpr NumberRule kCoordinate{-1e6, 1e6, false, "coordinates run from -1000000 to 1000000"};
constexpr NumberRule kScroll{-1e6, 1e6, false, "scroll amounts run from -1000000 to 1000000"};
constexpr NumberRule kButton{0., 2., true, "mouse buttons are 0, 1 and 2"};
// In touch mode the taps and drags made by other commands use finger 0, so a script that holds
// finger 0 down shares it with them.
constexpr NumberRule kFinger{0., 9., true, "finger ids run from 0 to 9"};
// A farm holds far fewer animals than this; the limit only keeps the count a plain int.
constexpr NumberRule kAnimal{0., 9999., true, "animals are counted from 0 to 9999"};

/// The numeric arguments of each command, by position.
const std::map<std::string, std::vector<std::pair<int, const NumberRule*>>>& numeric_args() {
    // Positions count from 0 after the command. They are used as indices without a check, so each
    // must lie below the command's min_args in commands().
    static const std::map<std::string, std::vector<std::pair<int, const NumberRule*>>> table = {
        {"wait", {{0, &kSeconds}}},
        {"frames", {{0, &kFrames}}},
        {"tap", {{0, &kCoordinate}, {1, &kCoordinate}}},
        {"tap-world", {{0, &kCoordinate}, {1, &kCoordinate}}},
        {"mouse-down", {{0, &kButton}, {1, &kCoordinate}, {2, &kCoordinate}}},
        {"mouse-move", {{0, &kCoordinate}, {1, &kCoordinate}}},
        {"mouse-up", {{0, &kButton}}},
        {"scroll", {{0, &kScroll}}},
        {"touch-down", {{0, &kFinger}, {1, &kCoordinate}, {2, &kCoordinate}}},
        {"touch-move", {{0, &kFinger}, {1, &kCoordinate}, {2, &kCoordinate}}},
        {"touch-up", {{0, &kFinger}}},
        {"herd", {{1, &kSeconds}}},
        {"herd-by-eye", {{1, &kSeconds}}},
        {"drag-to-world", {{1, &kCoordinate}, {2, &kCoordinate}}},
        {"tap-animal", {{1, &kAnimal}}},
        {"drag-to-animal", {{2, &kAnimal}}},
    };
    return table;
}

// Needs the argument count checked beforehand. Stops at the first bad argument and leaves the line
// number and the usage text to the caller.
bool numeric_args_ok(const ScenarioLine& l, std::string& error) {
    auto it = numeric_args().find(l.command);
    if (it == numeric_args().end()) return true;
    for (const auto& [i, rule] : it->second) {
        const std::string& text = l.args[static_cast<std::size_t>(i)];
        double d = 0;
        NumberText read = read_number(text, d);
        if (read == NumberText::not_a_number) {
            error = "\"" + text + "\" is not a number";
            return false;
        }
        // Written as a negated range test so that a NaN, which fails both comparisons, is refused
        // too.
        if (read == NumberText::out_of_range || !(d >= rule->min && d <= rule->max)) {
            error = "\"" + text + "\" is out of range (" + rule->range + ")";
            return false;
        }
        // "frames 2.5" stops here, since the floor of 2.5 is 2; arg() results cast to int
        // therefore lose nothing.
        if (rule->whole && d != std::floor(d)) {
            error = "\"" + text + "\" is not a whole number";
            return false;
        }
    }
    return true;
}

// The match is exact, upper and lower case included.
std::optional<AnimalKind> kind_named(const std::string& name) {
    for (AnimalKind k : kAllKinds)
        if (kind_name(k) == name) return k;
    return std::nullopt;
}

/// The kind argument of the commands that aim at an animal, by position.
std::optional<std::size_t> kind_arg(const std::string& command) {
    // "herd" is left out on purpose of this check: its kind is compared with the paddocks of the
    // scene when it runs.
    if (command == "tap-animal" || command == "herd-by-eye") return 0;
    if (command == "drag-to-animal") return 1;
    return std::nullopt;
}

/// The animal `n` (from 0) of `kind`, counted in the order of the snapshot's animals; fills
/// `count` with how many of the kind there are.
Player* animal_of(const engine::Scene& scene, AnimalKind kind, int n, int& count) {
    Player* found = nullptr;
    count = 0;
    // The loop goes on after the match because `count` must cover the whole kind for the error
    // message. With n = 1 and three animals, the second is returned and count ends at 3. Animals
    // about to be destroyed take no number, so the numbering can shift as animals leave.
    for (Player* a : scene.find_all<Player>(true))
        if (!a->object().destroy_pending() && a->animalType == kind)
            if (count++ == n) found = a;
    return found;
}

/// Whether `o` is `root` or lies inside it.
bool within(const engine::SceneObject& o, const engine::SceneObject& root) {
    // The walk starts at `o` itself, so an object counts as lying within itself.
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->object() == &root) return true;
    return false;
}

std::string point_text(engine::Vec2 p) {
    return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")";
}

// The result of the read is ignored because numeric_args_ok() has accepted the same text. This
// holds only for arguments listed in numeric_args().
double arg(const ScenarioLine& l, int i) {
    double d = 0;
    read_number(l.args[static_cast<std::size_t>(i)], d);
    return d;
}

// 0 is the primary button, and so is any number other than 1 and 2; the parser lets only 0 to 2
// through.
engine::MouseButton button_of(double b) {
    int i = static_cast<int>(b);
    if (i == 1) return engine::MouseButton::Secondary;
    if (i == 2) return engine::MouseButton::Middle;
    return engine::MouseButton::Primary;
}

// The text of an expect line's value: everything after the comparison.
std::string expect_value_text(const ScenarioLine& l) {
    const std::string& path = l.args[0];
    const std::string& op = l.args[1];
    // The search starts behind the path so that an operator spelled inside the path is not taken
    // for the comparison. For "Day >= 3" it starts at 3, finds ">=" at 4 and returns "3". Blanks
    // inside the value survive, which the split arguments would lose.
    return trim(l.rest.substr(l.rest.find(op, path.size()) + op.size()));
}

// JSON, or else a bare word (a string). Throws json::out_of_range for a number JSON cannot hold
// (1e999); the script's check reports that before anything runs.
json parse_value(const std::string& text) {
    // 3 reads as a number, true as a boolean and "3" in quotes as a string. Text that is not valid
    // JSON, such as game or an unclosed bracket, becomes a string as it stands and raises no
    // error.
    try {
        return json::parse(text);
    } catch (const json::parse_error&) {
        return json(text);
    }
}

// Values of unlike types are unequal, and an ordering between them is false.
bool compare(const json& found, const std::string& op, const json& expected) {
    if (op == "contains") {
        // For two strings this looks for a part of the text; for an array it looks for an element
        // equal to the value, not for a part of one.
        if (found.is_string() && expected.is_string())
            return found.get<std::string>().find(expected.get<std::string>()) != std::string::npos;
        if (found.is_array())
            for (const auto& e : found)
                if (e == expected) return true;
        return false;
    }
    // Both sides are compared as doubles, so 3 equals 3.0 whichever way the snapshot stores it.
    if (found.is_number() && expected.is_number()) {
        double a = found.get<double>(), b = expected.get<double>();
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "<") return a < b;
        if (op == "<=") return a <= b;
        if (op == ">") return a > b;
        if (op == ">=") return a >= b;
        return false;
    }
    if (op == "==") return found == expected;
    if (op == "!=") return found != expected;
    // Strings, booleans, arrays and objects have no order here: <, <=, > and >= on them are false.
    return false;
}

/// Whether a script's text is a recording: its first command is `recording`.
bool is_recording_text(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line = trim(line.substr(0, line.find('#')));
        // The first line that is neither blank nor a comment decides. The blank after the word
        // keeps a longer command with the same beginning from matching.
        if (!line.empty()) return line.rfind("recording ", 0) == 0;
    }
    return false;
}

}  // namespace

// Stops at the first bad line with its number in `error` and returns nothing, so a script with a
// mistake on its last line does not play its earlier lines. An empty script gives an empty list.
std::optional<std::vector<ScenarioLine>> parse_scenario(const std::string& text, std::string& error) {
    std::vector<ScenarioLine> out;
    std::istringstream in(text);
    std::string raw;
    int number_ = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number_;
        std::string line = raw;
        // A '#' starts a comment wherever it stands, even inside quotes, so no argument or
        // expected value can contain one.
        if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        ScenarioLine l;
        l.number = number_;
        std::istringstream words(line);
        words >> l.command;
        // `rest` keeps the spacing between the words, which expect needs for its value; `args`
        // holds the words alone.
        l.rest = trim(line.substr(l.command.size()));
        for (std::string w; words >> w;) l.args.push_back(w);
        auto it = commands().find(l.command);
        if (it == commands().end()) {
            error = "line " + std::to_string(l.number) + ": unknown command \"" + l.command + "\"";
            return std::nullopt;
        }
        const CommandSpec& spec = it->second;
        int n = static_cast<int>(l.args.size());
        // "tap 5" has one argument where two are needed and reports a missing one. A max_args of
        // -1 switches the upper limit off.
        if (n < spec.min_args || (spec.max_args >= 0 && n > spec.max_args)) {
            error = "line " + std::to_string(l.number) + ": " + (n < spec.min_args ? "missing argument" : "too many arguments") +
                    ", expected: " + spec.usage;
            return std::nullopt;
        }
        std::string why;
        // Must follow the count check, because it indexes the arguments.
        if (!numeric_args_ok(l, why)) {
            error = "line " + std::to_string(l.number) + ": " + why + ", expected: " + spec.usage;
            return std::nullopt;
        }
        // Caught here because a misspelt scene would otherwise use up the whole kSceneWait before
        // failing.
        if (l.command == "wait-scene" && l.args[0] != "loading" && l.args[0] != "game") {
            error = "line " + std::to_string(l.number) + ": no scene is named \"" + l.args[0] +
                    "\", expected: " + spec.usage;
            return std::nullopt;
        }
        if (!recorded_line_ok(l, why)) {
            error = "line " + std::to_string(l.number) + ": " + why + ", expected: " + spec.usage;
            return std::nullopt;
        }
        // step() dereferences kind_named() for these commands without a test and relies on this
        // check.
        if (auto k = kind_arg(l.command); k && !kind_named(l.args[*k])) {
            error = "line " + std::to_string(l.number) + ": no animal kind is named \"" + l.args[*k] +
                    "\", expected: " + spec.usage;
            return std::nullopt;
        }
        if (l.command == "expect") {
            static const char* ops[] = {"==", "!=", "<", "<=", ">", ">=", "contains"};
            bool ok = false;
            for (const char* op : ops) ok = ok || l.args[1] == op;
            if (!ok) {
                error = "line " + std::to_string(l.number) + ": unknown comparison \"" + l.args[1] +
                        "\" (use == != < <= > >= contains)";
                return std::nullopt;
            }
            try {
                // Parsed only to see whether it throws; step() parses the text again when it
                // compares.
                parse_value(expect_value_text(l));
            } catch (const json::out_of_range&) {
                error = "line " + std::to_string(l.number) + ": the value " + expect_value_text(l) +
                        " is out of range, expected: " + spec.usage;
                return std::nullopt;
            }
        }
        out.push_back(std::move(l));
    }
    return out;
}

// Works in rounds: find the animals that are out, tap behind each, then let them run. It ends as
// done when none is left out, and also when the time is used up, so a script that needs them all
// home has to check that itself.
Scenario::Outcome Scenario::herd(const std::string& kind_name_, double seconds) {
    engine::Scene* scene = runner_->scene();
    if (!scene) return {2, "no scene is running"};
    if (!world_to_screen) return {2, "herd needs the game's camera"};
    AnimalPaddock* paddock = nullptr;
    // If several paddocks hold the kind, the last one found is used.
    for (AnimalPaddock* p : scene->find_all<AnimalPaddock>())
        if (kind_name(p->type) == kind_name_) paddock = p;
    if (!paddock) return {2, "no paddock holds the kind \"" + kind_name_ + "\""};
    // Tap just behind each animal that is out, on the side away from its paddock, so it runs home.
    constexpr float kBehind = 1.6f;
    constexpr int kFramesBetweenRounds = 50;
    // A round is 50 frames, about 0.83 s, and only whole rounds are played: 2 seconds give 2.4 and
    // so 2 rounds. A time shorter than one round plays no frame and still counts as done.
    int rounds = static_cast<int>(seconds / (kFramesBetweenRounds * Runner::kFixedFrame));
    engine::Vec3 home = paddock->transform().position();
    for (int r = 0; r < rounds; ++r) {
        std::vector<engine::Vec3> taps;
        for (Player* a : scene->find_all<Player>(false))
            if (a->animalType == paddock->type && !a->inSide && !a->object().destroy_pending()) {
                engine::Vec3 at = a->transform().position();
                engine::Vec3 away = at - home;
                // Height is dropped so that the distance and the direction are those on the
                // ground.
                away.y = 0.f;
                // An animal standing on the paddock's own point has no direction away from it, and
                // normalizing a zero vector would give NaN coordinates. It is left for a later
                // round.
                if (glm::length(away) < 1e-3f) continue;
                // With the paddock at (0, 0, 0) and the animal at (3, 0, 4), the unit direction is
                // (0.6, 0, 0.8) and the tap lands at (3.96, 0, 5.28).
                taps.push_back(at + glm::normalize(away) * kBehind);
            }
        if (taps.empty()) return {};
        int used = 0;
        for (const engine::Vec3& t : taps) {
            // Projected just before its own tap, since the earlier taps of the round have already
            // played frames. A point off the screen is skipped and does not fail the command.
            auto p = world_to_screen({t.x, 0.f, t.z});
            if (!p) continue;
            pointer_tap(*p);
            // pointer_tap() plays two frames.
            used += 2;
        }
        // Fills the round up to 50 frames: three taps leave 44. More than 25 taps make the round
        // longer, and the max keeps the count from going negative.
        frames(std::max(0, kFramesBetweenRounds - used));
    }
    return {};
}

// Does the work of herd() from pictures alone: the animals are found by their mark's colour, not
// in the scene. An empty list of taps ends it as done, and so does running out of rounds.
Scenario::Outcome Scenario::herd_by_eye(AnimalKind kind, double seconds) {
    if (!runner_->look) return {2, "herd-by-eye needs pictures of the screen, which a headless run cannot take"};
    const art::KindMark& mark = art::kind_mark(kind);
    const MarkColour colour{mark.r, mark.g, mark.b};
    // Every 0.8 s a look at the screen, as a patient player glances between taps.
    constexpr int kFramesBetweenRounds = 48;
    // (A hair added, so that 0.8 s makes its one round despite the rounding of the frame's length.)
    const int rounds = static_cast<int>(seconds / (kFramesBetweenRounds * Runner::kFixedFrame) + 1e-4);
    engine::Bitmap picture;
    EyeHerder eye(colour);
    for (int r = 0; r < rounds; ++r) {
        if (!runner_->look(picture)) return {2, "herd-by-eye could not take a picture of the screen"};
        std::vector<engine::Vec2> taps = eye.look(picture);
        if (taps.empty()) return {};
        int used = 0;
        for (const engine::Vec2& seen : taps) {
            // A picture's rows run from the top; the screen's pixels from the bottom.
            const engine::Vec2 p{seen.x, static_cast<float>(picture.height) - seen.y};
            // A spot beyond the screen's edge is skipped, not moved inside, and uses no frames.
            if (!on_screen(p)) continue;
            pointer_tap(p);
            used += 2;
        }
        frames(std::max(0, kFramesBetweenRounds - used));
    }
    return {};
}

// `aim` is asked again on every step, so the drag follows a target that moves. It plays 13 frames
// in all: one for the press, eight of movement, three at rest and one for the release. Callers
// check both ends first, because from the press on nothing here can fail.
void Scenario::drag(engine::Vec2 from, const std::function<std::optional<engine::Vec2>()>& aim) {
    // Press, move there over a few frames as a finger would, and let go.
    constexpr int kSteps = 8;
    constexpr int kHoldFrames = 3;
    if (touch_)
        runner_->queue([from](engine::InputState& in) { in.touch_down(0, from); });
    else
        runner_->queue([from](engine::InputState& in) {
            in.mouse_move(from);
            in.mouse_press(engine::MouseButton::Primary);
        });
    frames(1);
    engine::Vec2 to = from;
    for (int i = 1; i <= kSteps; ++i) {
        // When the target can no longer be found, the drag goes on to its last known place, so the
        // pointer is still released.
        to = aim().value_or(to);
        // The fraction is taken of the whole way to the newest target. From x = 100 to a target at
        // 180, step 2 of 8 stands at 120, and the last step lands on the target wherever it has
        // moved.
        engine::Vec2 p = from + (to - from) * (static_cast<float>(i) / kSteps);
        if (touch_)
            runner_->queue([p](engine::InputState& in) { in.touch_move(0, p); });
        else
            runner_->queue([p](engine::InputState& in) { in.mouse_move(p); });
        frames(1);
    }
    // A finger rests a moment where it drops something before it lifts; it stays on a target
    // that walks on.
    for (int i = 0; i < kHoldFrames; ++i) {
        // A move is queued only when the target has changed place; a target at rest gets none.
        if (auto now = aim(); now && *now != to) {
            to = *now;
            if (touch_)
                runner_->queue([to](engine::InputState& in) { in.touch_move(0, to); });
            else
                runner_->queue([to](engine::InputState& in) { in.mouse_move(to); });
        }
        frames(1);
    }
    if (touch_)
        runner_->queue([](engine::InputState& in) { in.touch_up(0); });
    else
        runner_->queue([](engine::InputState& in) { in.mouse_release(engine::MouseButton::Primary); });
    // The release is only queued until this frame plays; without it the pointer would stay down
    // into the next command.
    frames(1);
}

// The left and bottom edges count as inside, the right and top ones do not: on a screen 1280 wide,
// x = 1279 is on it and x = 1280 is not.
bool Scenario::on_screen(engine::Vec2 p) const {
    const engine::Engine& e = runner_->engine();
    return p.x >= 0.f && p.y >= 0.f && p.x < static_cast<float>(e.screen_width) &&
           p.y < static_cast<float>(e.screen_height);
}

// Returns the reason as text, or nothing when the element can be reached, and fills `centre` in
// either case. The object must have a UiRect, which the callers test first.
std::optional<std::string> Scenario::unreachable_element(const engine::Scene& scene, const engine::SceneObject& o,
                                                         const std::string& name, engine::Vec2& centre) const {
    centre = o.get<engine::ui::UiRect>()->screen_rect().center();
    if (!on_screen(centre)) {
        const engine::Engine& e = runner_->engine();
        return "\"" + name + "\" lies outside the screen (its centre is at " + point_text(centre) + " on a " +
               std::to_string(e.screen_width) + "x" + std::to_string(e.screen_height) + " screen)";
    }
    // What the pointer meets there is the element, a part of it or, where the element itself takes
    // no pointer (a free cell of the board), what it stands on; anything else lies over it.
    auto hits = engine::ui::hit_test(scene, centre);
    // With no pointer target at that point, nothing lies over the element, which is enough for a
    // drag; press is stricter and needs a hit.
    if (hits.empty()) return std::nullopt;
    const engine::SceneObject& top = hits.front()->object();
    if (within(top, o) || within(o, top)) return std::nullopt;
    return "\"" + name + "\" is covered by \"" + top.name + "\"";
}

// Any interface element under the point would take the press before the field does, so one hit is
// enough to refuse. `own` makes an exception for parts of the object aimed at; null means no
// exception.
std::optional<std::string> Scenario::covered_field_point(const engine::Scene& scene, engine::Vec2 p,
                                                         const std::string& what,
                                                         const engine::SceneObject* own) const {
    auto hits = engine::ui::hit_test(scene, p);
    if (hits.empty() || (own && within(hits.front()->object(), *own))) return std::nullopt;
    return what + " is covered by \"" + hits.front()->object().name + "\"";
}

// The first check that fails gives the message. `from` is the element's centre and is meant for
// use only when the status is 0.
Scenario::Outcome Scenario::aim_at_element(const engine::Scene& scene, const std::string& name,
                                       engine::Vec2& from) const {
    engine::SceneObject* o = scene.find(name);
    if (!o || !o->get<engine::ui::UiRect>()) return {2, "no interface element is named \"" + name + "\""};
    if (!o->active_in_hierarchy()) return {2, "\"" + name + "\" is hidden"};
    if (auto why = unreachable_element(scene, *o, name, from)) return {2, *why};
    return {};
}

void Scenario::frames(int n) {
    // Each frame lasts the runner's fixed step; a count of zero plays nothing.
    for (int i = 0; i < n; ++i) runner_->frame();
}

// Press and release go into separate frames, so the game sees the pointer held for one frame
// before it lifts. herd() and herd_by_eye() count on these two frames. The point is captured by
// value because the queued call runs later, inside the frame.
void Scenario::pointer_tap(engine::Vec2 p) {
    if (touch_) {
        runner_->queue([p](engine::InputState& in) { in.touch_down(0, p); });
        frames(1);
        runner_->queue([](engine::InputState& in) { in.touch_up(0); });
        frames(1);
    } else {
        runner_->queue([p](engine::InputState& in) {
            in.mouse_move(p);
            in.mouse_press(engine::MouseButton::Primary);
        });
        frames(1);
        runner_->queue([](engine::InputState& in) { in.mouse_release(engine::MouseButton::Primary); });
        frames(1);
    }
}

Scenario::Outcome Scenario::run(const std::vector<ScenarioLine>& lines) {
    for (const ScenarioLine& l : lines) {
        // Once ended_ is set the remaining lines are left unplayed, and the run still counts as
        // done.
        if (ended_) break;
        Outcome o;
        try {
            o = step(l);
        } catch (const std::exception& e) {
            // Still the game's own fault, but the line tells where it happened.
            throw std::runtime_error("line " + std::to_string(l.number) + ": " + e.what());
        }
        // Later lines usually build on earlier ones, so the first failure stops the script.
        if (o.status != 0) {
            o.message = "line " + std::to_string(l.number) + ": " + o.message;
            return o;
        }
    }
    return {};
}

// Carries out one parsed line. What it cannot do comes back as an outcome with a message, while an
// exception means that the game failed and is left to run().
Scenario::Outcome Scenario::step(const ScenarioLine& l) {
    const std::string& c = l.command;
    // Fetched before the line plays any frame. Frames can change the scene, so code that looks at
    // it after playing some must ask the runner again, as wait-scene does.
    engine::Scene* scene = runner_->scene();
    if (is_recorded_command(c)) return play_recorded(l);
    if (c == "wait") {
        // Rounded to the nearest frame, because the quotient can fall just below a whole number
        // and a plain cast would then lose a frame. 0.01 s is 0.6 of a frame and plays one; 0.005
        // s is 0.3 and plays none.
        frames(static_cast<int>(std::lround(arg(l, 0) / Runner::kFixedFrame)));
    } else if (c == "frames") {
        frames(static_cast<int>(arg(l, 0)));
    } else if (c == "tap") {
        pointer_tap({static_cast<float>(arg(l, 0)), static_cast<float>(arg(l, 1))});
    } else if (c == "tap-world") {
        if (!scene) return {2, "no scene is running"};
        engine::Vec3 ground{static_cast<float>(arg(l, 0)), 0.f, static_cast<float>(arg(l, 1))};
        if (!world_to_screen) return {2, "tap-world needs the game's camera, which this scene has not got"};
        auto p = world_to_screen(ground);
        // The script's own spelling of the numbers is used, so the message can be found in the
        // script.
        std::string what = "the ground point (" + l.args[0] + ", 0, " + l.args[1] + ")";
        if (!p) return {2, what + " is not on the screen"};
        if (auto why = covered_field_point(*scene, *p, what, nullptr)) return {2, *why};
        pointer_tap(*p);
    } else if (c == "mouse-down") {
        auto b = button_of(arg(l, 0));
        engine::Vec2 p{static_cast<float>(arg(l, 1)), static_cast<float>(arg(l, 2))};
        // The button stays down after this line until a mouse-up releases it, which lets a script
        // play other commands in between.
        runner_->queue([b, p](engine::InputState& in) {
            in.mouse_move(p);
            in.mouse_press(b);
        });
        frames(1);
    } else if (c == "mouse-move") {
        engine::Vec2 p{static_cast<float>(arg(l, 0)), static_cast<float>(arg(l, 1))};
        runner_->queue([p](engine::InputState& in) { in.mouse_move(p); });
        frames(1);
    } else if (c == "mouse-up") {
        auto b = button_of(arg(l, 0));
        runner_->queue([b](engine::InputState& in) { in.mouse_release(b); });
        frames(1);
    } else if (c == "scroll") {
        float s = static_cast<float>(arg(l, 0));
        runner_->queue([s](engine::InputState& in) { in.mouse_scroll(s); });
        frames(1);
    } else if (c == "touch-down" || c == "touch-move") {
        int id = static_cast<int>(arg(l, 0));
        engine::Vec2 p{static_cast<float>(arg(l, 1)), static_cast<float>(arg(l, 2))};
        bool down = c == "touch-down";
        runner_->queue([=](engine::InputState& in) {
            if (down)
                in.touch_down(id, p);
            else
                in.touch_move(id, p);
        });
        frames(1);
    } else if (c == "touch-up") {
        int id = static_cast<int>(arg(l, 0));
        runner_->queue([id](engine::InputState& in) { in.touch_up(id); });
        frames(1);
    } else if (c == "press") {
        if (!scene) return {2, "no scene is running"};
        const std::string& name = l.args[0];
        engine::SceneObject* o = scene->find(name);
        if (!o) return {2, "no control is named \"" + name + "\""};
        auto* button = o->get<engine::ui::Button>();
        auto* rect = o->get<engine::ui::UiRect>();
        // Besides buttons, elements that take the press themselves (a feed button, say).
        engine::ui::PointerHandler* takes_press = nullptr;
        for (auto& comp : o->components())
            if (!takes_press) takes_press = dynamic_cast<engine::ui::PointerHandler*>(comp.get());
        if ((!button && !takes_press) || !rect) return {2, "\"" + name + "\" is not a button"};
        if (!o->active_in_hierarchy()) return {2, "\"" + name + "\" is hidden"};
        if (button && !button->usable()) return {2, "\"" + name + "\" is disabled"};
        engine::Vec2 centre = rect->screen_rect().center();
        // unreachable_element() makes the same screen test first, so its result holds a message
        // here and can be dereferenced.
        if (!on_screen(centre)) return {2, *unreachable_element(*scene, *o, name, centre)};
        auto hits = engine::ui::hit_test(*scene, centre);
        // For a button, the topmost hit may be a part inside it, such as its label, as long as the
        // nearest button above that part is this one. An element that takes the press itself has
        // to be the topmost hit.
        bool reaches = !hits.empty() && (button ? hits.front()->object().get_in_parent<engine::ui::Button>() == button
                                                : &hits.front()->object() == o);
        if (!reaches) {
            std::string by = hits.empty() ? "nothing" : "\"" + hits.front()->object().name + "\"";
            return {2, "\"" + name + "\" is covered by " + by};
        }
        pointer_tap(centre);
    } else if (c == "tap-object") {
        if (!scene) return {2, "no scene is running"};
        engine::SceneObject* o = scene->find(l.args[0]);
        if (!o) return {2, "no object is named \"" + l.args[0] + "\""};
        if (!o->active_in_hierarchy()) return {2, "\"" + l.args[0] + "\" is hidden"};
        if (!world_to_screen) return {2, "tap-object needs the game's camera"};
        auto p = world_to_screen(o->transform().position());
        if (!p) return {2, "\"" + l.args[0] + "\" is not on the screen"};
        // Passing the object itself lets its own interface parts lie over the point without
        // counting as a cover.
        if (auto why = covered_field_point(*scene, *p, "\"" + l.args[0] + "\"", o)) return {2, *why};
        pointer_tap(*p);
    } else if (c == "tap-animal" || c == "drag-to-animal") {
        if (!scene) return {2, "no scene is running"};
        bool tap = c == "tap-animal";
        const std::string& kind = l.args[tap ? 0 : 1];
        int n = static_cast<int>(arg(l, tap ? 1 : 2));
        std::string what = kind + " " + std::to_string(n);
        int count = 0;
        // The kind can be dereferenced because the parser has checked it. `count` is filled even
        // when no animal is found, for the message below.
        Player* animal = animal_of(*scene, *kind_named(kind), n, count);
        if (!animal)
            return {2, "there is no " + what + ": the farm has " + std::to_string(count) +
                           " of the kind, counted from 0"};
        if (!animal->object().active_in_hierarchy()) return {2, what + " is hidden"};
        if (!world_to_screen) return {2, c + " needs the game's camera"};
        // The ground under the animal, where it stands this frame.
        engine::Ref<Player> ref(animal);
        // Looked up through the reference at each call, since the animal walks and may be
        // destroyed while the drag plays its frames. It then yields nothing, and drag() keeps to
        // the last place.
        auto aim = [this, ref]() -> std::optional<engine::Vec2> {
            Player* a = ref.get();
            if (!a) return std::nullopt;
            engine::Vec3 at = a->transform().position();
            return world_to_screen({at.x, 0.f, at.z});
        };
        auto p = aim();
        if (!p) return {2, what + " stands outside the screen"};
        if (auto why = covered_field_point(*scene, *p, what, nullptr)) return {2, *why};
        if (tap) {
            pointer_tap(*p);
        } else {
            engine::Vec2 from;
            // The start of the drag is checked before anything is pressed, so a refusal leaves the
            // pointer as it was.
            if (Outcome o = aim_at_element(*scene, l.args[0], from); o.status != 0) return o;
            drag(from, aim);
        }
    } else if (c == "wait-scene") {
        // Frames until the named scene is on show (the farm takes over from the loading screen
        // once its bar has filled).
        const std::string& name = l.args[0];
        // Time is counted in played frames, not on a clock, so the limit of 60 seconds is about
        // 3600 frames at any speed. A missing scene counts as not yet there.
        for (double t = 0.0; !runner_->scene() || runner_->scene()->name() != name; t += Runner::kFixedFrame) {
            if (t >= kSceneWait)
                return {2, "the " + name + " scene did not take over within " + std::to_string(int(kSceneWait)) +
                               " seconds"};
            frames(1);
        }
    } else if (c == "herd") {
        return herd(l.args[0], arg(l, 1));
    } else if (c == "herd-by-eye") {
        return herd_by_eye(*kind_named(l.args[0]), arg(l, 1));
    } else if (c == "drag") {
        if (!scene) return {2, "no scene is running"};
        engine::Vec2 ends[2];
        // Both ends are checked before the press. The target's centre is read once and stays fixed
        // during the drag.
        for (int i = 0; i < 2; ++i) {
            Outcome o = aim_at_element(*scene, l.args[static_cast<std::size_t>(i)], ends[i]);
            if (o.status != 0) return o;
        }
        engine::Vec2 to = ends[1];
        drag(ends[0], [to] { return std::optional<engine::Vec2>(to); });
    } else if (c == "drag-to-world") {
        if (!scene) return {2, "no scene is running"};
        engine::Vec2 from;
        if (Outcome o = aim_at_element(*scene, l.args[0], from); o.status != 0) return o;
        if (!world_to_screen) return {2, "drag-to-world needs the game's camera, which this scene has not got"};
        engine::Vec3 ground{static_cast<float>(arg(l, 1)), 0.f, static_cast<float>(arg(l, 2))};
        auto p = world_to_screen(ground);
        std::string what = "the ground point (" + l.args[1] + ", 0, " + l.args[2] + ")";
        if (!p) return {2, what + " is not on the screen"};
        if (auto why = covered_field_point(*scene, *p, what, nullptr)) return {2, *why};
        // A fixed screen point: if the camera moves during the drag, the drop still goes to where
        // the ground point was seen at the start.
        engine::Vec2 to = *p;
        drag(from, [to] { return std::optional<engine::Vec2>(to); });
    } else if (c == "dump") {
        if (!scene) return {2, "no scene is running"};
        try {
            // A file that cannot be written is a failed step with status 2, so the exception is
            // turned into an outcome here and does not reach run() as a fault of the game.
            engine::write_file_atomic(l.args[0], snapshot(*scene).dump(2) + "\n");
        } catch (const std::exception& e) {
            return {2, std::string("cannot write the snapshot: ") + e.what()};
        }
    } else if (c == "expect") {
        if (!scene) return {2, "no scene is running"};
        const std::string& path = l.args[0];
        const std::string& op = l.args[1];
        // Compared as the snapshot spells text: bytes that are not UTF-8 read as U+FFFD.
        json expected = parse_value(engine::json::valid_utf8(expect_value_text(l)));
        json snap = snapshot(*scene);
        auto found = lookup(snap, path);
        // A path that is not there fails with every comparison, != included, so a misspelt path
        // cannot pass as "not equal".
        if (!found) return {1, "expect " + path + " " + op + " " + expected.dump() + ": the snapshot has no " + path};
        if (!compare(*found, op, expected))
            return {1, "expect " + path + " " + op + " " + expected.dump() + ": found " + found->dump()};
    } else if (c == "screenshot") {
        // The callback is empty in a run that draws nothing; the line then fails with a message
        // and is not skipped.
        if (!screenshot) return {2, "screenshots need the renderer, which this run has not got"};
        std::string error;
        if (!screenshot(l.args[0], error)) return {2, error};
    }
    return {};
}

// Returns nothing, with the file's name in `error`, both when the file cannot be read and when a
// line does not parse. Only a recording has its unfinished last line dropped; any other script is
// parsed to its very end, with or without a final newline.
std::optional<std::vector<ScenarioLine>> load_scenario(const std::string& file, std::string& error) {
    std::string text;
    try {
        text = engine::read_file(file);
    } catch (const std::exception& e) {
        error = "cannot read the script " + file + ": " + e.what();
        return std::nullopt;
    }
    // A recording cut off by a kill may end inside a line: that line is no whole frame's, and the
    // replay plays up to the last whole one.
    if (is_recording_text(text) && !text.empty() && text.back() != '\n') text.erase(text.rfind('\n') + 1);
    auto lines = parse_scenario(text, error);
    if (!lines) error = file + ": " + error;
    return lines;
}

// Connects the script to the runner, plays it, prints a failure to stderr and returns the
// outcome's status. Exceptions thrown by the game are not caught here and go on to the caller.
int play_scenario(Runner& runner, const std::vector<ScenarioLine>& lines, const std::string& file, bool touch,
                  std::function<bool(const std::string& file, std::string& error)> screenshot,
                  std::function<void(float dt)> pace) {
    auto say = [](const std::string& line) { std::fprintf(stderr, "pasturine: %s\n", line.c_str()); };
    Scenario scenario(runner, touch);
    scenario.world_to_screen = [&runner](engine::Vec3 ground) -> std::optional<engine::Vec2> {
        // Scene and camera are looked up at each call because the script may pass from one scene
        // to another. Without a camera the result is empty, and the commands then report their
        // target as off the screen.
        engine::Scene* scene = runner.scene();
        engine::Camera* camera = scene ? engine::Camera::main_camera(*scene) : nullptr;
        if (!camera) return std::nullopt;
        auto p = camera->world_to_screen(ground);
        const engine::Engine& e = runner.engine();
        // A point the camera cannot project and one beyond the screen's edges give the same empty
        // result, so callers need a single test.
        if (!p || p->x < 0.f || p->y < 0.f || p->x > e.screen_width || p->y > e.screen_height) return std::nullopt;
        return p;
    };
    scenario.screenshot = std::move(screenshot);
    scenario.pace = std::move(pace);
    auto outcome = scenario.run(lines);
    if (outcome.status != 0) say(file + ": " + outcome.message);
    return outcome.status;
}

}  // namespace app
