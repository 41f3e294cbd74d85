// What a day on a full farm costs: the real game scene with all eight paddocks bought and ten
// animals of each kind out in the field, stepped frame by frame. Each iteration times one whole
// frame of the simulation (input, every component, the trigger volumes, the navigation step)
// and, right after it, one crowd update of the same agents on its own and one whole navigation
// step (obstacles, agents in and out of the crowd, the crowd update), so the figures come from
// the same run and the same herd. Both are given a vanishing time step: they do all their work
// (neighbours, steering, avoidance) without moving the herd a second time.
//
// Counters: frame_us, crowd_us and nav_step_us are the mean costs; ratio is frame over crowd (the
// whole simulation should cost little more than its crowd, under 1.5 times); agents is the herd
// and out how many of it are in the field; bake_ms is what baking the farm's mesh took when the
// scene was built.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/runner.h"
#include "content/scenes.h"
#include "game/game_controller.h"
#include "herd/player.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/nav/nav_system.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"
#include "save/saved_keys.h"

using namespace farm;

namespace {

using Clock = std::chrono::steady_clock;

/// A step too short to move anyone: the crowd does all its work and the herd stays put.
constexpr float kNoTime = 1e-6f;

struct FullFarm {
    engine::MemoryPreferenceStore prefs;
    engine::Engine engine{prefs, 7};
    engine::SceneManager scenes{engine};
    app::Runner runner{engine, scenes};

    FullFarm() {
        for (AnimalKind k : kAllKinds) {
            saved_keys::write(prefs, saved_keys::Kind_count, k, 10);
            saved_keys::write(prefs, saved_keys::Kind_paddock, k, 1);
        }
        // No guidance panels: the day starts when the camera arrives.
        saved_keys::write(prefs, saved_keys::Day, 3);
        saved_keys::write(prefs, saved_keys::Gold, 1000);
        content::register_scenes(scenes);
        scenes.load(content::kGameScene);
        seconds(1.0);
        scenes.current()->find_first<Game_controller>()->SwitchState();
        seconds(15.0);  // every animal out and the day under way
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / app::Runner::kFixedFrame); ++i) runner.frame();
    }
};

void HerdDayFrame(benchmark::State& state) {
    engine::Log::instance().set_echo(false);
    static FullFarm farm;
    engine::Scene& scene = *farm.scenes.current();
    engine::NavSystem& nav = engine::NavSystem::of(scene);
    double frame_s = 0.0, crowd_s = 0.0, nav_s = 0.0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        farm.runner.frame();
        auto t1 = Clock::now();
        nav.world.update(kNoTime);
        auto t2 = Clock::now();
        nav.frame_step(scene, kNoTime);
        auto t3 = Clock::now();
        double frame = std::chrono::duration<double>(t1 - t0).count();
        frame_s += frame;
        crowd_s += std::chrono::duration<double>(t2 - t1).count();
        nav_s += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(frame);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frame_s / n * 1e6;
    state.counters["crowd_us"] = crowd_s / n * 1e6;
    state.counters["nav_step_us"] = nav_s / n * 1e6;
    state.counters["ratio"] = crowd_s > 0.0 ? frame_s / crowd_s : 0.0;
    state.counters["agents"] = nav.world.agent_count();
    state.counters["bake_ms"] = nav.world.bake_stats().milliseconds;
    int out = 0;
    for (Player* p : scene.find_all<Player>())
        if (!p->inSide) ++out;
    state.counters["out"] = out;
}
BENCHMARK(HerdDayFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
