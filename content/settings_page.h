// The settings page of the pause panel: the language the game speaks, chosen from the device's
// and the five the game is written in, the size of its texts (normal or large), and whether the
// game moves less. It stands in
// the pause window in place of the pause page (the SETTINGS button opens it, BACK closes it), and
// the panel always opens on the pause page.
//
// A choice is kept in the store at once (the Language and TextSize keys) and, at night, the farm
// is built again with it; during a day the choices wait greyed until the night, so a day is
// never cut short by a change of the texts. The motion switch (the ReducedMotion key; until the
// player flips it, the device's wish) and the vibration switch take effect at once, day or night;
// building the page also sets the process's reduced-motion switch from the store.
#pragma once

#include "content/farm_rooms.h"
#include "platform/scene.h"

namespace farm {
class InputDetect;
class Pause_Ui;
}  // namespace farm

namespace content {

/// Builds the settings page, hidden, under the pause `window`; returns its object.
engine::SceneObject& build_settings_page(engine::Scene& s, engine::Transform& window, InputDetect& input);

/// Makes the pause panel of `pause` open on `main_page`, with `settings` hidden.
void pages_reset_on_pause(Pause_Ui& pause, engine::SceneObject& main_page, engine::SceneObject& settings);

}  // namespace content
