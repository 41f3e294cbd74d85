// The sound effects of the game's controls and of the herding, and the game's sound switch: it
// mutes and unmutes the effects, the animals' calls in every paddock and the guard dogs' barks.
// The merge board's sounds (a merge, a sale) and the purchases' (bought, refused) it plays as it
// hears them from the farm's events (`core`, handed over by the scene's author).
#pragma once

#include <vector>

#include "core/events.h"
#include "platform/audio/audio_source.h"
#include "platform/scene.h"

namespace farm {

class AnimalPaddock;
class Dogs_Patroling;
struct FarmCore;

class SoundController : public engine::Component {
public:
    template <class T>
    using Ref = engine::Ref<T>;

    static inline SoundController* _instance = nullptr;
    /// The paddocks whose animals' calls follow the switch, handed over when the farm is built.
    std::vector<Ref<AnimalPaddock>> paddocks;
    /// The guard dogs whose barks follow the switch.
    std::vector<Ref<Dogs_Patroling>> dogs;
    /// Plays every effect.
    Ref<engine::AudioSource> _audioSource;
    engine::ClipRef buttonClick;
    engine::ClipRef buttonStartDay;
    engine::ClipRef SoundOn;
    engine::ClipRef SoundOff;
    engine::ClipRef Buy;
    engine::ClipRef MoneyEnded;
    engine::ClipRef Fear;
    engine::ClipRef Merge;
    /// Cues of the short effects that show the player's actions: coins thrown from the gold
    /// counter, something bought popping in, a refusal's shake, a panel shading the farm. Each
    /// plays its clip where one is given, and nothing otherwise.
    engine::ClipRef coinsThrown, poppedIn, shaken, panelShaded;
    /// The cheer of a day whose whole herd came home in time, played as its finish screen shows.
    engine::ClipRef allHome;
    /// The farm whose board and purchase events play their sounds.
    FarmCore* core = nullptr;

    /// Registers the instance, enables the output unless the saved setting is off, and starts
    /// listening to the board.
    void on_create() override;
    /// Plays the purchases' sounds on `core`. Called once by the scene's author, before the
    /// paddocks and the effects listen: a purchase is heard before its animal appears and before
    /// its effects' cues.
    void listen();
    void on_destroy() override;

    void ClickButton() { play(buttonClick); }
    void ClickStartDayButton() { play(buttonStartDay); }
    void TurnSoundOn() { play(SoundOn); }
    void TurnSoundOff() { play(SoundOff); }
    void BuySometing() { play(Buy); }
    void NotEnoughMoney() { play(MoneyEnded); }
    void Fearing() { play(Fear); }
    void Merging() { play(Merge); }
    void CoinsThrown() { cue(coinsThrown); }
    void PoppedIn() { cue(poppedIn); }
    void Shaken() { cue(shaken); }
    void PanelShaded() { cue(panelShaded); }
    void AllHomeCheer() { cue(allHome); }
    /// Mutes (false) or unmutes (true) the effects, every paddock's animals and the dogs. An output
    /// that the saved setting kept off at start is switched on as well.
    void SoundStatus(bool isOn);

private:
    void play(const engine::ClipRef& clip) {
        if (_audioSource) _audioSource->play_one_shot(clip);
    }
    void cue(const engine::ClipRef& clip) {
        if (clip) play(clip);
    }

    std::vector<Subscription> board_sounds_;
};

}  // namespace farm
