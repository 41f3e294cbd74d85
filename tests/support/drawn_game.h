// The real game scene dressed as it is drawn, on a screen of a chosen size, for tests that judge
// the frames the renderer is handed (no GPU): where the camera stands, what the interface
// places, what the farm labels. Played through the real input path by scenario lines.
//
// Use it as a second base beside a gtest fixture: call `open` in SetUp, `play` in the test.
// The merge board keeps its file in a folder of the test's own, removed with the fixture.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/runner.h"
#include "app/scenario.h"
#include "content/scenes.h"
#include "merge/file_handler.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"

namespace testing_support {

/// A fresh folder under the test run's temporary folder, removed with everything in it.
struct OwnFolder {
    OwnFolder() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "drawn-game-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~OwnFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    std::filesystem::path path;
};

class DrawnGame {
  public:
    ~DrawnGame() { farm::FileHandler::Bind({}); }

    /// Opens the game on a `w` x `h` screen with `saved` progress in the store.
    void open(int w, int h, const std::map<std::string, int>& saved = {}) {
        width = w;
        height = h;
        for (const auto& [key, value] : saved) prefs.set_int(key, value);
        ASSERT_FALSE(folder.path.empty());
        eng.data_folder = folder.path;
        eng.headless = false;  // the scene is dressed as it is drawn
        eng.screen_width = w;
        eng.screen_height = h;
        eng.scenes = &scenes;
        content::register_scenes(scenes);
        scenes.load(content::kGameScene);
    }

    /// Plays script lines through the real input path (`press` refuses a control off the screen).
    void play(const std::string& script) {
        std::string error;
        auto lines = app::parse_scenario(script, error);
        ASSERT_TRUE(lines) << error;
        ASSERT_EQ(app::play_scenario(runner, *lines, "drawn", false), 0) << script;
    }

    int width = 0, height = 0;
    OwnFolder folder;
    engine::MemoryPreferenceStore prefs;
    engine::Engine eng{prefs, 7};
    engine::SceneManager scenes{eng};
    app::Runner runner{eng, scenes};
};

}  // namespace testing_support
