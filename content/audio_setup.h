// The game scene's sound: the sound controller and the music player with their clips, the
// clicks of the screens' buttons, and the dogs whose barks follow the sound switch.
#pragma once

#include "platform/scene.h"
#include "content/farm_rooms.h"

namespace farm {
class Container;
class Music;
class SoundController;
}  // namespace farm

namespace content {

/// The music player's object, with its output and the four pieces.
Music& build_music(engine::Scene& s);

/// The sound controller's object, with its output and the effects.
SoundController& build_sound_controller(engine::Scene& s);

/// Once the whole scene is built: every button of the screens clicks (the start-day button with
/// its own sound; the pause panel's switches play their own), and the sound controller knows
/// the paddocks and every guard dog.
void wire_sounds(engine::Scene& s, SoundController& sounds, Container& c);

}  // namespace content
