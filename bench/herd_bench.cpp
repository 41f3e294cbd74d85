// What the herd costs on a full farm: the real game scene with all eight paddocks bought and the
// same count of every kind out in the field, stepped frame by frame.
//
// HerdDayFrame (ten of each kind): each iteration times one whole frame of the simulation
// (input, every component, the trigger volumes, the navigation step) and, right after it, the
// floor: one bare crowd update of the same agents, every one of them with its full crowd
// settings (standing agents too, so that what the frame saves on them is not also taken out of
// the floor). The floor is given a vanishing time step: it does all its work (neighbours,
// steering, avoidance) without moving the herd a second time.
//   frame_us, floor_us  the mean costs; ratio is frame over floor (ratio_goal: at most 1.15)
//   agents, out         the crowd's agents, and how many animals are out in the field
//   standing            how many agents stand, on average (the crowd spares them its avoidance)
//
// HerdCostPerAnimal: farms of 1, 3, 5 and 10 of each kind (8, 24, 40 and 80 animals) play
// 100 s of day, a frame of each in turn, and the thread's CPU time of every frame is summed;
// the same four again with the full crowd settings (_full: every agent steps as if none stood,
// and walkers look as far as ever), played in the same turns.
//   s_8 .. s_80          CPU seconds of the 100 s for each herd
//   ms_8_24, ms_40_80    CPU milliseconds per added animal between 8 and 24, and 40 and 80
//   growth               the second over the first (growth_goal: at most 1.3)
// Run with --benchmark_repetitions=N for medians.
#include <benchmark/benchmark.h>

#include <time.h>

#include <array>
#include <chrono>
#include <memory>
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

double thread_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct FullFarm {
    engine::MemoryPreferenceStore prefs;
    engine::Engine engine{prefs, 7};
    engine::SceneManager scenes{engine};
    app::Runner runner{engine, scenes};

    explicit FullFarm(int per_kind) {
        for (AnimalKind k : kAllKinds) {
            saved_keys::write(prefs, saved_keys::Kind_count, k, per_kind);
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
    engine::Scene& scene() { return *scenes.current(); }
    engine::NavWorld& nav() { return engine::NavSystem::of(scene()).world; }
};

void HerdDayFrame(benchmark::State& state) {
    engine::Log::instance().set_echo(false);
    static FullFarm farm(10);
    engine::NavWorld& nav = farm.nav();
    double frame_s = 0.0, floor_s = 0.0, standing = 0.0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        farm.runner.frame();
        auto t1 = Clock::now();
        standing += nav.standing_agent_count();
        nav.set_lean_crowd(false);
        auto t2 = Clock::now();
        nav.step_crowd(kNoTime);
        auto t3 = Clock::now();
        nav.set_lean_crowd(true);
        double frame = std::chrono::duration<double>(t1 - t0).count();
        frame_s += frame;
        floor_s += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(frame);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frame_s / n * 1e6;
    state.counters["floor_us"] = floor_s / n * 1e6;
    state.counters["ratio"] = floor_s > 0.0 ? frame_s / floor_s : 0.0;
    state.counters["ratio_goal"] = 1.15;
    state.counters["agents"] = nav.agent_count();
    state.counters["standing"] = standing / n;
    int out = 0;
    for (Player* p : farm.scene().find_all<Player>())
        if (!p->inSide) ++out;
    state.counters["out"] = out;
}
BENCHMARK(HerdDayFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

/// CPU seconds of 100 s of day for herds of 8, 24, 40 and 80 animals, lean crowds and full
/// ones side by side: the eight farms play a frame each in turn.
struct PerAnimal {
    std::array<double, 4> lean{}, full{};
};

PerAnimal play_herds() {
    constexpr std::array<int, 4> kPerKind = {1, 3, 5, 10};
    constexpr int kFrames = static_cast<int>(100.0 / app::Runner::kFixedFrame);
    std::array<std::unique_ptr<FullFarm>, 8> farms;
    for (std::size_t i = 0; i < farms.size(); ++i) {
        farms[i] = std::make_unique<FullFarm>(kPerKind[i % 4]);
        farms[i]->nav().set_lean_crowd(i < 4);
    }
    PerAnimal out;
    for (int f = 0; f < kFrames; ++f)
        for (std::size_t i = 0; i < farms.size(); ++i) {
            double t0 = thread_seconds();
            farms[i]->runner.frame();
            (i < 4 ? out.lean[i] : out.full[i - 4]) += thread_seconds() - t0;
        }
    return out;
}

void report(benchmark::State& state, const std::array<double, 4>& cpu, const char* suffix) {
    const std::string s = suffix;
    state.counters["s_8" + s] = cpu[0];
    state.counters["s_24" + s] = cpu[1];
    state.counters["s_40" + s] = cpu[2];
    state.counters["s_80" + s] = cpu[3];
    double low = (cpu[1] - cpu[0]) / 16.0, high = (cpu[3] - cpu[2]) / 40.0;
    state.counters["ms_8_24" + s] = low * 1e3;
    state.counters["ms_40_80" + s] = high * 1e3;
    state.counters["growth" + s] = low > 0.0 ? high / low : 0.0;
}

void HerdCostPerAnimal(benchmark::State& state) {
    engine::Log::instance().set_echo(false);
    PerAnimal cpu;
    for (auto _ : state) cpu = play_herds();
    report(state, cpu.lean, "");
    report(state, cpu.full, "_full");
    state.counters["growth_goal"] = 1.3;
}
BENCHMARK(HerdCostPerAnimal)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
