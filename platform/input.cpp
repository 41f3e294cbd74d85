/*
 * Turns feeding calls into the state game code reads during a frame. Each feeding call first
 * reports itself through `tell`, then updates held buttons, touch phases and this frame's flags
 * and deltas. `new_frame` has to run before a frame's feeding calls, since it wipes flags and
 * deltas that would otherwise go unread.
 */
#include "platform/input.h"

#include <algorithm>

namespace engine {

void InputState::new_frame() {
    // Lifted fingers stay listed through the frame they ended in, so readers see the end once.
    // Erasing keeps the order, so the next oldest finger becomes the first one, without a new
    // `Began`.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = Vec2(0.f);
    }
    for (int i = 0; i < 3; ++i) down_[i] = up_[i] = canceled_[i] = false;
    mouse_delta_ = Vec2(0.f);
    scroll_ = 0.f;
    escape_ = false;
}

void InputState::mouse_move(Vec2 position) {
    tell(InputFeed::Kind::MouseMove, position);
    // Several moves in one frame add up: from 10 to 14 to 20 gives 4 + 6 = 10 pixels.
    mouse_delta_ += position - mouse_;
    mouse_ = position;
}

void InputState::mouse_press(MouseButton b) {
    tell(InputFeed::Kind::MousePress, Vec2(0.f), static_cast<int>(b));
    // Only the change from up to down counts, so a repeated press of a held button raises no flag.
    if (!held_[index(b)]) down_[index(b)] = true;
    held_[index(b)] = true;
}

void InputState::mouse_release(MouseButton b) {
    tell(InputFeed::Kind::MouseRelease, Vec2(0.f), static_cast<int>(b));
    if (held_[index(b)]) up_[index(b)] = true;
    held_[index(b)] = false;
}

void InputState::cancel_pointers() {
    tell(InputFeed::Kind::CancelPointers);
    for (int i = 0; i < 3; ++i)
        if (held_[i]) {
            held_[i] = false;
            up_[i] = canceled_[i] = true;
        }
    // A finger that already ended this frame keeps `Ended`, because its lift was really seen.
    for (Touch& t : touches_)
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
}

void InputState::mouse_scroll(float amount) {
    tell(InputFeed::Kind::Scroll, Vec2(0.f), 0, amount);
    scroll_ += amount;
}

void InputState::key_escape() {
    tell(InputFeed::Kind::Escape);
    escape_ = true;
}

// Skips finished touches, so a finger id that comes down again in the same frame gets its own
// entry.
Touch* InputState::find(int finger_id) {
    for (Touch& t : touches_)
        if (t.finger_id == finger_id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

void InputState::touch_down(int finger_id, Vec2 position) {
    tell(InputFeed::Kind::TouchDown, position, finger_id);
    if (Touch* t = find(finger_id)) {
        t->position = position;
        return;
    }
    touches_.push_back(Touch{finger_id, TouchPhase::Began, position, Vec2(0.f)});
}

void InputState::touch_move(int finger_id, Vec2 position) {
    tell(InputFeed::Kind::TouchMove, position, finger_id);
    Touch* t = find(finger_id);
    if (!t) return;
    t->delta += position - t->position;
    t->position = position;
    // `Began` outlasts a move in the same frame, or `pointer_went_down` would miss the touch.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void InputState::touch_up(int finger_id) {
    tell(InputFeed::Kind::TouchUp, Vec2(0.f), finger_id);
    if (Touch* t = find(finger_id)) t->phase = TouchPhase::Ended;
}

bool InputState::pointer_went_down() const {
    // The primary pointer of a touch screen is the first finger; others that join do not count.
    return mouse_button_down(MouseButton::Primary) ||
           (!touches_.empty() && touches_.front().phase == TouchPhase::Began);
}

bool InputState::pointer_went_up() const {
    if (mouse_button_up(MouseButton::Primary)) return true;
    if (touches_.empty()) return false;
    TouchPhase p = touches_.front().phase;
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

bool InputState::pointer_canceled() const {
    // Asks the mouse first, as `pointer_went_up` does, so both answer for the same pointer.
    if (mouse_button_up(MouseButton::Primary)) return canceled_[index(MouseButton::Primary)];
    return !touches_.empty() && touches_.front().phase == TouchPhase::Canceled;
}

float InputState::axis(std::string_view name) const {
    if (name == "Mouse X") return mouse_delta_.x / kPixelsPerAxisUnit;
    if (name == "Mouse Y") return mouse_delta_.y / kPixelsPerAxisUnit;
    if (name == "Mouse ScrollWheel") return scroll_;
    return 0.f;
}

}  // namespace engine
