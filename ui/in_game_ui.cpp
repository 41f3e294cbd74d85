/*
 * Drives the day's timer display from farm events: the start of play and each clock move refresh
 * the time left, daylight shows the display, and the finish or the menu hides it. The time is
 * worked out afresh from the farm state, then feeds both bar and text.
 */
#include "ui/in_game_ui.h"

#include <cmath>

#include "save/farm_core.h"

namespace farm {

void InGame_Ui::listen() {
    if (!core) return;
    heard_.push_back(core->events.subscribe<ModeChanged>([this](const ModeChanged& e) {
        if (e.mode == FarmMode::Ingame) show_time_left();
        // The finish hides this object alone; the menu hides the day's panel as well.
        if (e.mode == FarmMode::Finish) object().set_active(false);
        if (e.mode == FarmMode::InMenu) show(false);
    }));
    heard_.push_back(core->events.subscribe<DaylightCame>([this](const DaylightCame&) { show(true); }));
    heard_.push_back(core->events.subscribe<DayClockMoved>([this](const DayClockMoved&) { show_time_left(); }));
}

void InGame_Ui::show_time_left() {
    const FarmState& farm = core->state;
    Display_Day_timer(static_cast<float>(farm.day_length) - farm.timer, farm.day_length);
}

void InGame_Ui::show(bool on) {
    object().set_active(on);
    if (day_panel) day_panel->set_active(on);
}

void InGame_Ui::Display_Day_timer(float seconds, int day_length) {
    Display_time_slider(seconds, day_length);
    if (DayTimer_text) DayTimer_text->text = FormatRemaining(seconds);
}

void InGame_Ui::Display_time_slider(float seconds, int day_length) {
    if (!DayTime_Slider) return;
    // The maximum is set at each refresh because a time booster can lengthen the day while it
    // runs.
    DayTime_Slider->max_value = static_cast<float>(day_length);
    DayTime_Slider->min_value = 0.f;
    // The inner max keeps the upper bound from falling below zero, which std::clamp does not
    // allow.
    DayTime_Slider->value = std::clamp(seconds, 0.f, static_cast<float>(std::max(day_length, 0)));
}

std::string InGame_Ui::FormatRemaining(float seconds) {
    // Split as a time span does: to the nearest millisecond, then whole minutes and seconds.
    long long ms = std::llround(static_cast<double>(seconds) * 1000.0);
    // So 59.9996 s rounds to 60000 ms and reads "01:00", while 59.9 s is cut to 59 and reads
    // "00:59".
    long long total_s = ms / 1000;  // truncates towards zero, like a span's parts
    long long m = total_s / 60;
    long long s = total_s % 60;
    if (m != 0) return "0" + std::to_string(m) + (s >= 10 ? ":" : ":0") + std::to_string(s);
    return (s >= 10 ? "00:" : "00:0") + std::to_string(s);
}

}  // namespace farm
