/*
 * Turns the farm's daylight and day-end events into animator flags at once, then into lamp
 * switching and day music through one shared delayed coroutine.
 */
#include "game/sun.h"

#include "audio/music.h"
#include "save/farm_core.h"

namespace farm {

void Sun::on_start() {
    if (!core) return;
    daylight_ = core->events.subscribe<DaylightCame>([this](const DaylightCame&) { SunStart(); });
    day_run_ended_ = core->events.subscribe<DayRunEnded>([this](const DayRunEnded&) { EarlyDayEnd(); });
}

void Sun::SunStart() {
    if (_animator) {
        // Both flags are written on each turn, so the previous turn's flag is never left on.
        _animator->set_bool("DayEnd", false);
        _animator->set_bool("DayStart", true);
    }
    start_sequence(LampsCondition(false));
}

void Sun::EarlyDayEnd() {
    if (music) music->DayIsFinished();
    if (_animator) {
        _animator->set_bool("DayEnd", true);
        _animator->set_bool("DayStart", false);
    }
    start_sequence(LampsCondition(true));
}

engine::Task Sun::LampsCondition(bool isOn) {
    co_await engine::wait(2.3);
    for (auto& lamp : lamps)
        if (lamp) lamp->set_enabled(isOn);
    // Only sunrise cues music here; EarlyDayEnd has already given its cue before the wait.
    if (!isOn && music) music->DayIsOn();
}

}  // namespace farm
