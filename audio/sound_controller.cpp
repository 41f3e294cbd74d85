#include "audio/sound_controller.h"

#include "game/container.h"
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
    if (container)
        for (AnimalKind k : kAllKinds)
            if (AnimalPaddock* p = container->paddock(k)) p->SoundStatus(isOn);
    for (auto& dog : dogs)
        if (dog) dog->SoundIsOn = isOn;
}
