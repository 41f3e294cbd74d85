/*
 * Window events join one queue in arrival order, and `feed` works through it from the front,
 * turning pointer and Esc events into small functions that the runner applies to its input. Size,
 * visibility and quit are handled on the spot. When an event has to wait for the next frame,
 * feeding stops there, so everything behind it waits too and the order holds. The map from the
 * platform's fingers to small ids lives across frames, while the record of what went down lasts
 * for one call.
 */
#include "app/event_pump.h"
#include "app/recording.h"
#include "content/farm_rooms.h"

#include <algorithm>
#include <set>

#include "input/camera_move.h"
#include "input/input_detect.h"
#include "platform/engine.h"
#include "platform/services/social.h"

namespace app {

bool EventPump::use_touch(Runner& runner, bool touch) {
    engine::Engine& eng = runner.engine();
    // Callers rely on false here: an unchanged device skips the scene walk and is not recorded
    // again.
    if (eng.touch_input == touch) return false;
    eng.touch_input = touch;
    // Without a scene the engine's flag still changes and the answer is still true.
    if (engine::Scene* scene = runner.scene()) {
        for (InputDetect* input : scene->find_all<InputDetect>()) input->isMobileInput = touch;
        for (CameraMove* move : scene->find_all<CameraMove>()) move->isMobileInput = touch;
    }
    return true;
}

void EventPump::poll(engine::Window& window) {
    std::vector<engine::InputEvent> events;
    window.poll_events(events);
    take(events);
}

void EventPump::take(const std::vector<engine::InputEvent>& events) {
    pending_.insert(pending_.end(), events.begin(), events.end());
}

void EventPump::feed(Runner& runner) {
    using T = engine::InputEvent::Type;
    Recording* recording = runner.recording;
    auto switch_to = [&runner, recording](bool touch) {
        // `use_touch` stands first so that the switch happens even when nothing is being recorded.
        if (use_touch(runner, touch) && recording) recording->device(touch);
    };
    auto tell = [recording](const std::string& what) {
        if (recording) recording->window_event(what);
    };
    // These start empty on each call, which is what lets a release held back last time through
    // now. Down, up, move on one button takes two calls: down, then up and move.
    std::set<int> pressed, touched;
    bool frame_full = false;
    while (!pending_.empty() && !frame_full) {
        const engine::InputEvent e = pending_.front();
        if (e.type == T::MouseUp && pressed.count(e.button)) break;
        // The count check comes first because indexing the map with an unknown finger would add it
        // with id 0.
        if (e.type == T::TouchUp && fingers_.count(e.finger) && touched.count(fingers_[e.finger])) break;
        // Coming back cancels all pointers, which would wipe out a press queued in this same
        // frame, so it waits.
        if (e.type == T::Shown && !(pressed.empty() && touched.empty())) break;
        pending_.pop_front();
        switch (e.type) {
            case T::MouseMove:
                // The position is copied into the function because `e` is gone by the time the
                // runner applies it.
                runner.queue([p = e.position](engine::InputState& in) { in.mouse_move(p); });
                break;
            case T::MouseDown:
            case T::MouseUp: {
                auto b = static_cast<engine::MouseButton>(e.button);
                bool down = e.type == T::MouseDown;
                if (down) switch_to(false);
                if (down) pressed.insert(e.button);
                runner.queue([b, down, p = e.position](engine::InputState& in) {
                    // Moving first makes the press or release land at the event's own position,
                    // even if no move came before it.
                    in.mouse_move(p);
                    if (down)
                        in.mouse_press(b);
                    else
                        in.mouse_release(b);
                });
                break;
            }
            case T::Scroll:
                runner.queue([s = e.scroll](engine::InputState& in) { in.mouse_scroll(s); });
                break;
            case T::TouchDown: {
                switch_to(true);
                int id = finger_id(e.finger);
                touched.insert(id);
                ++touches_fed_;
                runner.queue([id, p = e.position](engine::InputState& in) { in.touch_down(id, p); });
                break;
            }
            case T::TouchMove:
                // A finger without an id, such as one forgotten when the window came back, is
                // ignored here and on release.
                if (fingers_.count(e.finger))
                    runner.queue([id = fingers_[e.finger], p = e.position](engine::InputState& in) {
                        in.touch_move(id, p);
                    });
                break;
            case T::TouchUp:
                if (fingers_.count(e.finger)) {
                    int id = fingers_[e.finger];
                    // The id is free at once: a new finger later in this call may take it, and its
                    // press is queued after this release.
                    fingers_.erase(e.finger);
                    runner.queue([id, p = e.position](engine::InputState& in) {
                        in.touch_move(id, p);
                        in.touch_up(id);
                    });
                }
                break;
            case T::KeyDown:
                // Holding the key down counts as one press.
                if (e.key == engine::kKeyEscape && !e.repeat) escape(runner);
                break;
            case T::Resize: {
                engine::Engine& eng = runner.engine();
                // Fractions are cut off and the floor is 1, so a size of 0.6 becomes 1, and the
                // recording gets the adjusted size.
                eng.screen_width = std::max(1, int(e.size.x));
                eng.screen_height = std::max(1, int(e.size.y));
                tell("resize " + std::to_string(eng.screen_width) + " " + std::to_string(eng.screen_height));
                break;
            }
            case T::Hidden:
            case T::Shown:
                // The game stands still while something else covers its window.
                tell(e.type == T::Shown ? "shown" : "hidden");
                if (engine::SocialService* social = runner.engine().social) social->game_shown(e.type == T::Shown);
                if (e.type == T::Shown) {
                    // A button or finger let go while the window was away never sends its release:
                    // it ends now, so a drag does not hang on and the next press is seen going
                    // down. That press waits for the next frame, as a release after a press does.
                    runner.queue([](engine::InputState& in) { in.cancel_pointers(); });
                    fingers_.clear();
                    frame_full = true;
                }
                break;
            case T::Quit:
                tell("quit");
                quit = true;
                break;
            default:
                break;
        }
    }
}

void EventPump::discard() {
    // A request to quit outlives the dropped input, so the window can still be closed.
    for (const auto& e : pending_)
        if (e.type == engine::InputEvent::Type::Quit) quit = true;
    pending_.clear();
}

void EventPump::escape(Runner& runner) {
    runner.queue([](engine::InputState& in) { in.key_escape(); });
}

int EventPump::finger_id(long finger) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    int id = 0;
    // Finds the lowest free id: with 0 and 2 held, 0 is taken, 1 is not, and the break leaves `id`
    // at 1.
    for (bool used = true; used; ++id) {
        used = false;
        for (const auto& [f, i] : fingers_) used = used || i == id;
        if (!used) break;
    }
    fingers_[finger] = id;
    return id;
}

}  // namespace app
