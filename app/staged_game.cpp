#include "app/staged_game.h"

#include <string>

#include "content/scenes.h"
#include "game/game_controller.h"
#include "game/kinds.h"

namespace app {

StagedGame::StagedGame(int width, int height, bool day, int animals_per_kind) {
    // A third day: past the guidance of the first days, so no tutorial panel covers the farm.
    prefs.set_int("Day", 2);
    for (AnimalKind k : kAllKinds) {
        prefs.set_int(std::string(kind_name(k)) + "_count", animals_per_kind);
        prefs.set_int(std::string(kind_name(k)) + "_paddock", 1);
    }
    engine.headless = false;
    engine.screen_width = width;
    engine.screen_height = height;
    engine.scenes = &scenes;
    content::register_scenes(scenes);
    scenes.load(content::kGameScene);
    // The opening flight and the manager screen's slide-in.
    for (int i = 0; i < 240; ++i) runner.frame();
    if (day) {
        if (auto* gc = scene().find_first<Game_controller>()) gc->SwitchState();
        for (int i = 0; i < 360; ++i) runner.frame();
    }
}

}  // namespace app
