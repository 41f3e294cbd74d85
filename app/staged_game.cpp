#include "app/staged_game.h"

#include "content/scenes.h"
#include "game/game_controller.h"
#include "core/kinds.h"
#include "save/saved_keys.h"

namespace app {

StagedGame::StagedGame(int width, int height, bool day, int animals_per_kind) {
    // A third day: past the guidance of the first days, so no tutorial panel covers the farm.
    saved_keys::write(prefs, saved_keys::Day, 2);
    for (AnimalKind k : kAllKinds) {
        saved_keys::write(prefs, saved_keys::Kind_count, k, animals_per_kind);
        saved_keys::write(prefs, saved_keys::Kind_paddock, k, 1);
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
