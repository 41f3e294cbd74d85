#include "audio/sound_controller.h"

#include "herd/animal_paddock.h"
#include "herd/dogs_patroling.h"
#include "platform/engine.h"
#include "save/saved_keys.h"

void SoundController::on_create() {
    _instance = this;
    if (_audioSource) _audioSource->set_enabled(saved_keys::is_on(engine().prefs(), saved_keys::SoundOn));
}

void SoundController::SoundStatus(bool isOn) {
    if (_audioSource) {
        _audioSource->set_mute(!isOn);
        if (isOn && !_audioSource->enabled()) _audioSource->set_enabled(true);
    }
    for (auto& paddock : paddocks)
        if (paddock) paddock->SoundStatus(isOn);
    for (auto& dog : dogs)
        if (dog) dog->SoundIsOn = isOn;
}
