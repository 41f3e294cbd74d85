#include "audio/music.h"

#include "platform/engine.h"

void Music::on_create() {
    _instance = this;
    auto& prefs = engine().prefs();
    musicOn = !prefs.has_key("MusicOn") || prefs.get_int("MusicOn") == 1;
}

void Music::NightIsOn() {
    played.push_back("Night");
    current = "Night";
}

void Music::DayIsOn() {
    played.push_back("Day");
    current = "Day";
}

void Music::DayIsFinished() {
    played.push_back("DayFinished");
    current.clear();
}

void Music::Wolf() { played.push_back("Wolf"); }
