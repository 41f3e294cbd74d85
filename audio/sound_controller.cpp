/*
 * Turns farm events into one-shot effects on a single output and passes the sound switch on to
 * paddocks and dogs. Board subscriptions are made at creation, so core has to be set by then;
 * listen() adds the purchase ones to the same list.
 */
#include "audio/sound_controller.h"

#include "herd/animal_paddock.h"
#include "herd/dogs_patroling.h"
#include "platform/engine.h"
#include "save/farm_core.h"
#include "save/saved_keys.h"

namespace farm {

void SoundController::on_create() {
    _instance = this;
    if (_audioSource) _audioSource->set_enabled(saved_keys::is_on(engine().prefs(), saved_keys::SoundOn));
    if (!core) return;
    board_sounds_.push_back(
        core->events.subscribe<BoardObjectsMerged>([this](const BoardObjectsMerged&) { Merging(); }));
    board_sounds_.push_back(core->events.subscribe<ProductSold>([this](const ProductSold&) { BuySometing(); }));
}

// Nothing guards against a second call: it would subscribe again, and one purchase would then
// request its sound twice.
void SoundController::listen() {
    if (!core) return;
    FarmEvents& events = core->events;
    board_sounds_.push_back(events.subscribe<KindBought>([this](const KindBought&) { BuySometing(); }));
    board_sounds_.push_back(events.subscribe<AnimalBought>([this](const AnimalBought&) { BuySometing(); }));
    board_sounds_.push_back(events.subscribe<BoosterBought>([this](const BoosterBought&) { BuySometing(); }));
    board_sounds_.push_back(
        events.subscribe<PurchaseRefused>([this](const PurchaseRefused&) { NotEnoughMoney(); }));
}

void SoundController::on_destroy() {
    board_sounds_.clear();
    if (_instance == this) _instance = nullptr;
}

void SoundController::SoundStatus(bool isOn) {
    if (_audioSource) {
        _audioSource->set_mute(!isOn);
        // Unmuting alone would leave a disabled output off. Switching off only mutes, so the
        // output stays enabled.
        if (isOn && !_audioSource->enabled()) _audioSource->set_enabled(true);
    }
    // Runs even without an output here, skipping empty references.
    for (auto& paddock : paddocks)
        if (paddock) paddock->SoundStatus(isOn);
    for (auto& dog : dogs)
        if (dog) dog->SoundIsOn = isOn;
}

}  // namespace farm
