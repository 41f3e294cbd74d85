// The pause button and the pause panel with the game's settings.
#pragma once

#include "platform/scene.h"
#include "content/farm_rooms.h"

namespace farm {
class CameraMove;
class InputDetect;
class Music;
class Pause_Ui;
class SoundController;
}  // namespace farm

namespace content {

/// Builds the pause button (top right, under the screens that open over everything) and the pause
/// panel (sound, music, Low/Medium/High, resume) on the scene's canvas, wired to the sound, the
/// music, the field input and the camera.
Pause_Ui& build_pause_screen(engine::Scene& s, SoundController& sounds, Music& music, InputDetect& input,
                             CameraMove& cam);

}  // namespace content
