// A game set up to be looked at: a third day with every paddock bought and full, on an engine
// that draws (so the scene is dressed), played past the opening flight to the night's manager
// view, or on into the day with the herd out in the field. The render benchmark and the demo tool draw it.
#pragma once

#include "app/runner.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"

namespace app {

class StagedGame {
  public:
    /// `day`: start a day and let the herd run out while the camera flies to the day view.
    StagedGame(int width, int height, bool day, int animals_per_kind = 10);

    engine::Scene& scene() const { return *runner.scene(); }

    engine::MemoryPreferenceStore prefs;
    engine::Engine engine{prefs, 7};
    engine::SceneManager scenes{engine};
    Runner runner{engine, scenes};
};

}  // namespace app
