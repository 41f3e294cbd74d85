// The how-to-play pages, opened from the pause screen.
#pragma once

#include "platform/scene.h"
#include "content/farm_rooms.h"

namespace farm {
class CameraMove;
class InputDetect;
class Pause_Ui;
class Tutorial;
}  // namespace farm

namespace content {

/// Builds the pages' panel (hidden) over the pause screen and gives the pause screen's "HOW TO
/// PLAY" button its action.
Tutorial& build_tutorial_pages(engine::Scene& s, Pause_Ui& pause, InputDetect& input, CameraMove& cam);

}  // namespace content
