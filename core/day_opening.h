// What the day-start flight asks of the rooms above it when it lands: the finger hint of the
// opening, the walkthrough days' script, starting the day's timer, and the first and second days'
// opening panels. The scene's builder fills each in from the controller and the walkthrough; the
// camera holds a `DayOpening` by value. A function left empty (or whose owner is gone) does
// nothing, and an empty `first_days` means there is no controller, so the landing opens no day.
#pragma once

#include <functional>
#include <optional>

#include "core/first_days.h"

namespace farm {

struct DayOpening {
    /// Shows the tap hint once the opening flight has shown the farm.
    std::function<void()> AcivateFingerTutorial;
    /// The walkthrough days' script for the day that is starting; none without a controller.
    std::function<std::optional<FirstDays>()> first_days;
    /// Lets the day's timer run.
    std::function<void()> StartDayTimer;
    /// Opens the first or the second day's panel, which starts the timer when it closes.
    std::function<void()> StartFirstDayTutor;
    std::function<void()> StartSecondDayTutor_1;
};

}  // namespace farm
