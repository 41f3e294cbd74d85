/*
 * Creates two scene objects, one for music and one for effects, each pairing an audio source with
 * the component that uses it, and fills both from one shared clip set. The effects component then
 * goes to a wiring step that searches the scene once, so paddocks, dogs and buttons created after
 * it are not picked up.
 */
#include "content/audio_setup.h"
#include "content/farm_rooms.h"

#include <string_view>

#include "audio/music.h"
#include "audio/sound_controller.h"
#include "content/sounds/sounds.h"
#include "game/container.h"
#include "herd/animal_paddock.h"
#include "herd/dogs_patroling.h"
#include "platform/ui/ui.h"

namespace content {

Music& build_music(engine::Scene& s) {
    const GameSounds& clips = game_sounds();
    auto& o = s.create("Music");
    auto& out = o.add<engine::AudioSource>();
    out.volume = 0.7f;
    auto& music = o.add<Music>();
    music._audioSource = &out;
    music.DayIsActive = clips.DayIsActive;
    music.NightIsActive = clips.NightIsActive;
    music.FinishDay = clips.FinishDay;
    music.WolfSound = clips.WolfSound;
    return music;
}

SoundController& build_sound_controller(engine::Scene& s) {
    const GameSounds& clips = game_sounds();
    auto& o = s.create("SoundController");
    auto& out = o.add<engine::AudioSource>();
    out.volume = 0.9f;
    auto& sounds = o.add<SoundController>();
    sounds._audioSource = &out;
    sounds.buttonClick = clips.buttonClick;
    sounds.buttonStartDay = clips.buttonStartDay;
    sounds.SoundOn = clips.SoundOn;
    sounds.SoundOff = clips.SoundOff;
    sounds.Buy = clips.Buy;
    sounds.MoneyEnded = clips.MoneyEnded;
    sounds.Fear = clips.Fear;
    sounds.Merge = clips.Merge;
    sounds.allHome = clips.AllHome;
    return sounds;
}

// Everything here appends and nothing is cleared, so call it once per scene: a second call would
// list each paddock and dog twice and double the click sounds.
void wire_sounds(engine::Scene& s, SoundController& sounds, Container& c) {
    for (AnimalKind k : kAllKinds)
        if (AnimalPaddock* p = c.paddock(k)) sounds.paddocks.push_back(p);
    for (Dogs_Patroling* dog : s.find_all<Dogs_Patroling>()) sounds.dogs.push_back(dog);
    engine::Ref<SoundController> ref(&sounds);
    for (engine::ui::Button* b : s.find_all<engine::ui::Button>()) {
        std::string_view name = b->object().name;
        if (name == "SoundSwitch" || name == "MusicSwitch") continue;
        // Decided once at wiring and captured as a bool, so renaming a button later does not
        // change its sound.
        bool start_day = name == "StartDayButton";
        // The sound comes first: it is heard even when the click opens or closes a screen.
        b->on_click.insert(b->on_click.begin(), [ref, start_day] {
            // The button may outlive the sound controller; the reference then tests false and the
            // click stays silent.
            if (!ref) return;
            if (start_day)
                ref->ClickStartDayButton();
            else
                ref->ClickButton();
        });
    }
}

}  // namespace content
