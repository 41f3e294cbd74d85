// A whole number shown in a text that counts to each new value instead of jumping there (the
// gold counter as gold is earned or spent).
//
// What it holds: the text it writes, the value the count is heading for, and where the count
// started: its value, its speed and how long ago it set off.
// Who owns it: a component on any object; whoever shows the number calls `count_to`.
// How to use it: set `text`, call `count_to(v)` whenever the number changes. The first value is
// shown at once; every later one is counted to over `seconds` of real time, easing out, and at
// rest the text reads exactly `std::to_string(v)`. A new value during a count sets off from the
// number on show at the speed it had, so the figure never jumps. The count is worked out from
// the time since it set off, so it reads the same whatever the frame rate.
#pragma once

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace engine::ui {

class CountingNumber : public Component {
  public:
    Ref<Text> text;
    /// Real seconds from a change to its value on show.
    float seconds = 0.5f;

    /// Heads for `value`; the first value ever given is shown at once.
    void count_to(int value);
    /// Moves the count on by `dt` real seconds and writes the text (the frame's step calls it).
    void advance(float dt);

    /// The value the count is heading for (the last one given).
    int target() const { return target_; }
    /// The whole number on show now.
    int shown() const;
    bool counting() const { return counting_; }

    /// Late in the frame, so that a change made by any update of the frame shows in its picture.
    void on_late_update() override;

  private:
    /// The count's exact position `age` seconds after it set off.
    double value_at(double age) const;
    /// Its speed then, in numbers a second.
    double speed_at(double age) const;
    void write() const;

    bool has_value_ = false;
    bool counting_ = false;
    int target_ = 0;
    double from_ = 0.0;        // where the count set off
    double from_speed_ = 0.0;  // its speed then, numbers a second
    double age_ = 0.0;         // real seconds since it set off
};

}  // namespace engine::ui
