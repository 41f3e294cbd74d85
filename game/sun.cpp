/*
 * Drives both ends of the day alike: the two animator flags are set as opposites, then one delayed
 * sequence switches the lamps.
 */
#include "game/sun.h"

#include "audio/music.h"

void Sun::SunStart() {
    if (_animator) {
        _animator->set_bool("DayEnd", false);
        _animator->set_bool("DayStart", true);
    }
    start_sequence(LampsCondition(false));
}

void Sun::EarlyDayEnd() {
    if (Music::_instance) Music::_instance->DayIsFinished();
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
    // Dusk music is requested in EarlyDayEnd, so only the lamps-off pass reaches this.
    if (!isOn && Music::_instance) Music::_instance->DayIsOn();
}
