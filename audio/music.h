// The music player: the night music in the manager mode, the day music in the field, the
// end-of-day jingle and the wolf's howl when the finish screen opens. Each of its four operations
// first stops whatever plays, so a stinger cuts the music, and after a stinger the music stays
// silent until the next day or night music.
#pragma once

#include "core/events.h"
#include "platform/audio/audio_source.h"
#include "platform/scene.h"

namespace farm {

struct FarmCore;

class Music : public engine::Component {
public:
    static inline Music* _instance = nullptr;
    /// Plays the music and the stingers.
    engine::Ref<engine::AudioSource> _audioSource;
    /// Day music, looped.
    engine::ClipRef DayIsActive;
    /// Night music of the manager mode, looped.
    engine::ClipRef NightIsActive;
    /// End-of-day jingle, played once.
    engine::ClipRef FinishDay;
    /// Wolf howl, played once.
    engine::ClipRef WolfSound;
    /// The farm, whose finish screen brings the howl and whose night brings the night music.
    FarmCore* core = nullptr;

    /// Registers the instance and enables the output unless the saved setting is off.
    void on_create() override;
    /// Listens to the farm: the howl as the finish screen opens, the night music as night falls.
    void on_start() override;
    void on_destroy() override {
        if (_instance == this) _instance = nullptr;
    }

    void DayIsOn();
    void NightIsOn();
    void DayIsFinished();
    void Wolf();
    /// Mutes the output when `isOn` is false and unmutes it otherwise.
    void MusicStatus(bool isOn);
    /// Switches the music back on during a run: unmutes the output and, when the saved setting
    /// kept it off at start, enables it and starts the music that belongs to the moment.
    void SwitchOn();

private:
    void loop(const engine::ClipRef& clip);
    void sting(const engine::ClipRef& clip);

    Subscription finish_shown_;
    Subscription night_fell_;
};

}  // namespace farm
