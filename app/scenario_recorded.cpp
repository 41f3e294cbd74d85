// The script commands a recording writes (app/recording.h): a frame's input calls, queued for
// the frame, the window's events, and `step`, which plays the frame with the recorded time step.
#include <charconv>
#include <map>

#include "app/event_pump.h"
#include "app/recording.h"
#include "app/scenario.h"
#include "content/scenes.h"
#include "platform/engine.h"
#include "platform/services/social.h"

namespace app {

namespace {

/// The values each input call takes after its name: a button, a finger or a coordinate.
enum class Value { button, finger, coordinate, amount };

// Each call's value kinds stand in the order they follow its name. `input_ok` takes both the count
// and the checks from this table, while `queue_input` picks the call by its own chain of names. A
// call added here alone would pass the check and then queue nothing.
const std::map<std::string, std::vector<Value>>& input_calls() {
    static const std::map<std::string, std::vector<Value>> calls = {
        {"mouse-move", {Value::coordinate, Value::coordinate}},
        {"mouse-press", {Value::button}},
        {"mouse-release", {Value::button}},
        {"scroll", {Value::amount}},
        {"touch-down", {Value::finger, Value::coordinate, Value::coordinate}},
        {"touch-move", {Value::finger, Value::coordinate, Value::coordinate}},
        {"touch-up", {Value::finger}},
        {"escape", {}},
        {"cancel-pointers", {}},
    };
    return calls;
}

// The whole of `s` must be the number: "1x", " 1", "+1" and an empty string are all refused. `out`
// can be written even on refusal (with the range 0 to 2, "7" returns false but leaves 7 there), so
// use it only after true.
bool whole_in(const std::string& s, int lo, int hi, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= lo && out <= hi;
}

bool value_ok(Value kind, const std::string& text, std::string& why) {
    int n = 0;
    float f = 0.f;
    switch (kind) {
        case Value::button:
            if (whole_in(text, 0, 2, n)) return true;
            why = "\"" + text + "\" is no mouse button (0, 1 or 2)";
            return false;
        case Value::finger:
            // The window numbers the fingers from 0, reusing a lifted finger's number.
            if (whole_in(text, 0, 99, n)) return true;
            why = "\"" + text + "\" is no finger (0 to 99)";
            return false;
        case Value::coordinate:
        case Value::amount:
            // A NaN fails both comparisons, so it could not pass even if `read_float` accepted
            // one.
            if (read_float(text, f) && f >= -1e6f && f <= 1e6f) return true;
            why = "\"" + text + "\" is not a number from -1000000 to 1000000";
            return false;
    }
    return false;
}

// Reads `args[0]` unchecked, so the line must already have at least one word after the command.
// `why` is filled only on refusal, by the first value that fails.
bool input_ok(const ScenarioLine& l, std::string& why) {
    auto it = input_calls().find(l.args[0]);
    if (it == input_calls().end()) {
        why = "no input call is named \"" + l.args[0] + "\"";
        return false;
    }
    // The call's name is itself an argument: `touch-down` takes 3 values, so its line must have 4
    // words.
    if (l.args.size() != it->second.size() + 1) {
        why = "input " + l.args[0] + " takes " + std::to_string(it->second.size()) + " values";
        return false;
    }
    for (std::size_t i = 0; i < it->second.size(); ++i)
        if (!value_ok(it->second[i], l.args[i + 1], why)) return false;
    return true;
}

// A known event with a wrong count or size falls through to the same message as an unknown one:
// `resize 0 600` is refused because each side must be at least 1.
bool window_ok(const ScenarioLine& l, std::string& why) {
    const std::string& what = l.args[0];
    int n = 0;
    if (what == "resize" && l.args.size() == 3 && whole_in(l.args[1], 1, 16384, n) &&
        whole_in(l.args[2], 1, 16384, n))
        return true;
    if ((what == "hidden" || what == "shown" || what == "quit") && l.args.size() == 1) return true;
    why = "\"window " + l.rest + "\" is no window event";
    return false;
}

// A failed read is not reported here, so the line must have passed `recorded_line_ok`. `i` indexes
// `args` directly: a `step` has its value at 0, an `input` at 1 because its name comes first.
float value(const ScenarioLine& l, std::size_t i) {
    float f = 0.f;
    read_float(l.args[i], f);
    return f;
}

// The range is wide because the narrow limits (buttons, fingers, window sizes) were already
// applied when the line was checked.
int whole(const ScenarioLine& l, std::size_t i) {
    int n = 0;
    whole_in(l.args[i], 0, 1 << 30, n);
    return n;
}

}  // namespace

bool is_recorded_command(const std::string& c) {
    return c == "recording" || c == "start" || c == "step" || c == "input" || c == "device" || c == "window" ||
           c == "takeover";
}

bool recorded_line_ok(const ScenarioLine& l, std::string& why) {
    const std::string& c = l.command;
    if (c == "step") {
        float dt = 0.f;
        if (read_float(l.args[0], dt) && dt >= 0.f && dt <= 3600.f) return true;
        why = "\"" + l.args[0] + "\" is no time step (0 to 3600 seconds)";
        return false;
    }
    if (c == "input") return input_ok(l, why);
    if (c == "window") return window_ok(l, why);
    if (c == "device" && l.args[0] != "touch" && l.args[0] != "mouse") {
        why = "no device is named \"" + l.args[0] + "\"";
        return false;
    }
    return true;
}

// Expects lines that passed `recorded_line_ok`, as the values are not checked again. The only
// failure that starts here is a takeover that times out, with status 2; a command with no branch,
// such as `start`, does nothing and counts as passed.
Scenario::Outcome Scenario::play_recorded(const ScenarioLine& l) {
    const std::string& c = l.command;
    if (c == "recording") {
        recorded_loading_ = runner_->scenes().current_index() != content::kGameScene;
    } else if (c == "step") {
        // If the recording spent 200 frames loading and this run needs 50, the other 150 steps are
        // dropped, without calling `pace`, so the farm does not run ahead before `takeover`.
        if (recorded_loading_ && runner_->scenes().current_index() == content::kGameScene) return {};
        float dt = value(l, 0);
        if (pace) pace(dt);
        runner_->frame(dt);
    } else if (c == "takeover") {
        // The farm's first frame comes next, as it came next in the recorded session.
        recorded_loading_ = false;
        // `t` counts played time, not clock time, in steps of `kFixedFrame`. The scene is tested
        // before the limit, so no frame is played if the farm is already there.
        for (double t = 0.0; runner_->scenes().current_index() != content::kGameScene; t += Runner::kFixedFrame) {
            if (t >= kSceneWait)
                return {2, "the farm did not take over within " + std::to_string(int(kSceneWait)) + " seconds"};
            runner_->frame();
        }
    } else if (c == "input") {
        queue_input(l);
    } else if (c == "device") {
        bool touch = l.args[0] == "touch";
        // `use_touch` stands first so that the device is switched even when nothing is being
        // recorded; its result decides whether the change is written down.
        if (EventPump::use_touch(*runner_, touch) && runner_->recording) runner_->recording->device(touch);
    } else if (c == "window") {
        return play_window_event(l);
    }
    return {};
}

Scenario::Outcome Scenario::play_window_event(const ScenarioLine& l) {
    const std::string& what = l.args[0];
    engine::Engine& e = runner_->engine();
    // A replay can be recorded in its turn, so the event is passed on as its full text, such as
    // `resize 800 600`.
    if (runner_->recording) runner_->recording->window_event(l.rest);
    if (what == "resize") {
        e.screen_width = whole(l, 1);
        e.screen_height = whole(l, 2);
    } else if (what == "hidden" || what == "shown") {
        if (engine::SocialService* social = e.social) social->game_shown(what == "shown");
    } else if (what == "quit") {
        // Only raises the flag: this line still returns a passing outcome.
        ended_ = true;
    }
    return {};
}

// Values are read from the line now and captured by value, so the queued calls hold no reference
// to `l` and can run after it is gone.
void Scenario::queue_input(const ScenarioLine& l) {
    const std::string& call = l.args[0];
    // Takes x from `args[i]` and y from the next word. In `touch-down 0 120 340` the finger is at
    // 1, so the point starts at 2; a `mouse-move` has no finger and starts at 1.
    auto point = [&l](std::size_t i) { return engine::Vec2{value(l, i), value(l, i + 1)}; };
    if (call == "mouse-move") {
        runner_->queue([p = point(1)](engine::InputState& in) { in.mouse_move(p); });
    } else if (call == "mouse-press" || call == "mouse-release") {
        // The cast is sound only for the 0 to 2 that `value_ok` lets through.
        auto b = static_cast<engine::MouseButton>(whole(l, 1));
        bool press = call == "mouse-press";
        runner_->queue([b, press](engine::InputState& in) { press ? in.mouse_press(b) : in.mouse_release(b); });
    } else if (call == "scroll") {
        runner_->queue([s = value(l, 1)](engine::InputState& in) { in.mouse_scroll(s); });
    } else if (call == "touch-down" || call == "touch-move") {
        int id = whole(l, 1);
        bool down = call == "touch-down";
        runner_->queue([id, down, p = point(2)](engine::InputState& in) {
            down ? in.touch_down(id, p) : in.touch_move(id, p);
        });
    } else if (call == "touch-up") {
        runner_->queue([id = whole(l, 1)](engine::InputState& in) { in.touch_up(id); });
    } else if (call == "escape") {
        runner_->queue([](engine::InputState& in) { in.key_escape(); });
    } else if (call == "cancel-pointers") {
        runner_->queue([](engine::InputState& in) { in.cancel_pointers(); });
    }
}

}  // namespace app
