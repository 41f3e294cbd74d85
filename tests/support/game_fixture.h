// A headless game for tests: the real game scene on an in-memory preference store, stepped in
// fixed frames with a seeded random generator.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "app/runner.h"
#include "content/scenes.h"
#include "game/game_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"

using namespace farm;

namespace testing_support {

class GameFixture : public ::testing::Test {
protected:
    /// Seeds the store, then loads the game scene (again, when one runs already).
    void start(std::initializer_list<std::pair<const char*, int>> stored = {}) {
        for (auto& [k, v] : stored) prefs.set_int(k, v);
        engine::Log::instance().clear();
        if (!scenes.has_scene(content::kGameScene)) content::register_scenes(scenes);
        scenes.load(content::kGameScene);  // replaces a game already running
    }

    engine::Scene& scene() { return *scenes.current(); }
    Game_controller& controller() { return *scene().find_first<Game_controller>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runner.frame();
    }
    static float clock_step() { return app::Runner::kFixedFrame; }
    void seconds(double s) { frames(static_cast<int>(s / app::Runner::kFixedFrame + 0.5)); }

    engine::MemoryPreferenceStore prefs;
    engine::Engine engine{prefs, 12345};
    engine::SceneManager scenes{engine};
    app::Runner runner{engine, scenes};
};

}  // namespace testing_support
