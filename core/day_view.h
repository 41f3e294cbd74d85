// What a lower room needs to know of the farm's day without reaching up to the one who runs it:
// whether a day is running, and where to report that a paddock has shut its gate. The scene's
// builder fills both in from the controller; a room holds a `DayView` by value and asks through it.
// An empty view (nothing filled in) says no day is running and ignores the reports, as a room
// with no controller behind it did.
#pragma once

#include <functional>

namespace farm {

struct DayView {
    /// Whether a day is running now.
    std::function<bool()> DayIsActive;
    /// Asks the day's owner to see whether every paddock is shut.
    std::function<void()> CheckClosedPaddocks;

    bool day_is_active() const { return DayIsActive && DayIsActive(); }
    void check_closed_paddocks() const {
        if (CheckClosedPaddocks) CheckClosedPaddocks();
    }
};

}  // namespace farm
