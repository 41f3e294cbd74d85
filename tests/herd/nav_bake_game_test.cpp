// The game's own farm with a kept navigation mesh: the mesh read back answers as the bake does,
// and whole scenario scripts play out the same whether the mesh was baked or reused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/runner.h"
#include "app/scenario.h"
#include "app/snapshot.h"
#include "content/scenes.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/nav/nav_system.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"
#include "support/game_fixture.h"
#include "support/nav_compare.h"

using namespace farm;

using namespace engine;

namespace {

class FarmNavBake : public testing_support::GameFixture {};

}  // namespace

TEST_F(FarmNavBake, TheFarmsMeshReadBackAnswersExactlyAsItsBake) {
    start();
    const NavSurface* surface = scene().find_first<NavSurface>();
    ASSERT_NE(surface, nullptr);
    const NavGeometry geometry = NavSystem::collect(scene());
    NavWorld baked, loaded;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(baked.bake(geometry, surface->settings, &bytes));
    std::string why;
    ASSERT_TRUE(loaded.load(bytes, &why)) << why;
    EXPECT_GT(baked.bake_stats().polygons, 100);
    // Across the whole farm; the carved box stands in the yard, where the animals walk.
    nav_testing::expect_same_world(baked, loaded, 30.f, Vec3(0.f, 0.5f, 2.f), 300);
}

namespace {

/// Plays a scenario script on a fresh headless game (as the program runs it, seed 7) and gives
/// its exit status and the final snapshot.
std::pair<int, nlohmann::json> play(const std::string& name, NavBakeCache* cache) {
    const std::string file = std::string(PASTURINE_SCENARIO_DIR) + "/" + name + ".pst";
    std::string error;
    auto lines = app::load_scenario(file, error);
    EXPECT_TRUE(lines.has_value()) << error;
    if (!lines) return {2, {}};
    MemoryPreferenceStore prefs;
    // The script's "# flags:" line; only preferences are used by the scripts played here.
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    if (first.starts_with("# flags:")) {
        std::istringstream words(first.substr(8));
        for (std::string w; words >> w;) {
            if (w != "--pref") {
                ADD_FAILURE() << name << ": a flag this test does not give: " << w;
                continue;
            }
            words >> w;
            auto eq = w.find('=');
            prefs.set_int(w.substr(0, eq), std::stoi(w.substr(eq + 1)));
        }
    }
    Engine engine(prefs, 7);
    engine.headless = true;
    engine.nav_bake_cache = cache;
    SceneManager scenes(engine);
    content::register_scenes(scenes);
    scenes.load(content::kGameScene);
    app::Runner runner(engine, scenes);
    int status = app::play_scenario(runner, *lines, file, false);
    // The developer log carries the load steps' times, which differ from run to run.
    nlohmann::json state = app::snapshot(*scenes.current());
    state.erase("log");
    return {status, state};
}

bool logged_reuse() {
    for (const std::string& line : Log::instance().last(512))
        if (line.starts_with("navigation mesh: reused")) return true;
    return false;
}

}  // namespace

// The first play bakes and keeps the mesh, the second reuses it: both end in the same state.
TEST(FarmNavBakeScenarios, ScriptsPlayAlikeWithABakedAndAReusedMesh) {
    for (const char* name : {"first_day", "herd_day", "day_timer_losses", "buy_chicken_paddock"}) {
        nav_testing::MemoryBakeCache cache;
        Log::instance().clear();
        auto [baked_status, baked_state] = play(name, &cache);
        EXPECT_EQ(cache.stores, 1) << name;
        EXPECT_FALSE(logged_reuse()) << name;
        Log::instance().clear();
        auto [reused_status, reused_state] = play(name, &cache);
        EXPECT_TRUE(logged_reuse()) << name;
        EXPECT_EQ(cache.stores, 1) << name;
        EXPECT_EQ(baked_status, 0) << name;
        EXPECT_EQ(reused_status, baked_status) << name;
        EXPECT_TRUE(reused_state == baked_state) << name << ": " << nlohmann::json::diff(baked_state, reused_state).dump();
    }
}
