#include "audio/sound_controller.h"

#include "platform/engine.h"

void SoundController::on_create() {
    _instance = this;
    auto& prefs = engine().prefs();
    soundOn = !prefs.has_key("SoundOn") || prefs.get_int("SoundOn") == 1;
}
