/*
 * Applies one sound switch to the effects output, the paddocks and the dogs; on_create sets only
 * the effects output from the saved setting, and SoundStatus passes a change to all three without
 * saving it.
 */
#include "audio/sound_controller.h"

#include "game/container.h"
#include "herd/animal_paddock.h"
#include "herd/dogs_patroling.h"
#include "platform/engine.h"

namespace {
/// "SoundOn" absent or 1: on; any other value: off.
bool saved_on(const engine::PreferenceStore& prefs, const char* key) {
    return !prefs.has_key(key) || prefs.get_int(key) == 1;
}
}  // namespace

void SoundController::on_create() {
    _instance = this;
    if (_audioSource) _audioSource->set_enabled(saved_on(engine().prefs(), "SoundOn"));
}

void SoundController::SoundStatus(bool isOn) {
    if (_audioSource) {
        _audioSource->set_mute(!isOn);
        // Unmuting alone would not enable an output that on_create disabled.
        if (isOn && !_audioSource->enabled()) _audioSource->set_enabled(true);
    }
    if (container)
        for (AnimalKind k : kAllKinds)
            if (AnimalPaddock* p = container->paddock(k)) p->SoundStatus(isOn);
    for (auto& dog : dogs)
        if (dog) dog->SoundIsOn = isOn;
}
