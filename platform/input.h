// The input state that game code reads each frame. It is fed between frames either by the
// window's events (mouse, multi-touch) or by a scenario script; both go through the same calls,
// so a script drives the game exactly as a player does.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger_id = 0;          ///< stable id of the finger while it touches
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.f};         ///< screen pixels, origin bottom-left
    Vec2 delta{0.f};            ///< movement since the last frame, pixels
};

enum class MouseButton { Primary = 0, Secondary = 1, Middle = 2 };

/// One feeding call as a listener hears it (a recording writes each one down, so that a replay
/// makes the same calls in the same order).
struct InputFeed {
    enum class Kind { MouseMove, MousePress, MouseRelease, Scroll, TouchDown, TouchMove, TouchUp, Escape, CancelPointers };
    Kind kind = Kind::MouseMove;
    Vec2 position{0.f};  ///< MouseMove, TouchDown, TouchMove
    int id = 0;          ///< the button (MousePress, MouseRelease) or the finger (Touch*)
    float amount = 0.f;  ///< Scroll
};

class InputState {
public:
    /// Pixels of pointer motion per unit of the "Mouse X"/"Mouse Y" axes.
    static constexpr float kPixelsPerAxisUnit = 10.f;

    // --- feeding (window events or scripts), between frames -------------------------------
    /// Starts a new frame: clears this-frame flags and deltas, drops lifted fingers.
    void new_frame();
    void mouse_move(Vec2 position);
    void mouse_press(MouseButton button);
    void mouse_release(MouseButton button);
    void mouse_scroll(float amount);
    void touch_down(int finger_id, Vec2 position);
    void touch_move(int finger_id, Vec2 position);
    void touch_up(int finger_id);
    void key_escape();
    /// Lets go of every held button and finger whose release the window never saw (it was hidden
    /// meanwhile): the buttons go up and the fingers end as cancelled this frame, so that drags
    /// end and the next press is seen going down.
    void cancel_pointers();
    /// Hears every feeding call above (not `new_frame`) while set; whoever sets it clears it.
    std::function<void(const InputFeed&)> on_feed;

    // --- reading (game code) --------------------------------------------------------------
    int touch_count() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    bool mouse_button(MouseButton b) const { return held_[index(b)]; }
    bool mouse_button_down(MouseButton b) const { return down_[index(b)]; }
    bool mouse_button_up(MouseButton b) const { return up_[index(b)]; }
    Vec2 mouse_position() const { return mouse_; }
    /// "Mouse X", "Mouse Y" (pointer motion this frame) and "Mouse ScrollWheel".
    float axis(std::string_view name) const;
    bool escape_pressed() const { return escape_; }

    /// Whether the primary pointer went down (the primary mouse button, or the first finger
    /// touched) or up (the button was let go, or the first finger lifted) this frame.
    bool pointer_went_down() const;
    bool pointer_went_up() const;
    /// Whether the primary pointer went up this frame by `cancel_pointers`: nobody let go where
    /// the pointer was last seen, so nothing should act on the release's place.
    bool pointer_canceled() const;

    /// The pointer used for "is the interface under it": the first touch, else the mouse.
    Vec2 pointer_position() const { return touches_.empty() ? mouse_ : touches_.front().position; }

private:
    static std::size_t index(MouseButton b) { return static_cast<std::size_t>(b); }
    Touch* find(int finger_id);
    void tell(InputFeed::Kind kind, Vec2 position = Vec2(0.f), int id = 0, float amount = 0.f) const {
        if (on_feed) on_feed(InputFeed{kind, position, id, amount});
    }

    std::vector<Touch> touches_;
    bool held_[3] = {false, false, false};
    bool down_[3] = {false, false, false};
    bool up_[3] = {false, false, false};
    bool canceled_[3] = {false, false, false};
    Vec2 mouse_{0.f};
    Vec2 mouse_delta_{0.f};
    float scroll_ = 0.f;
    bool escape_ = false;
};

}  // namespace engine
