// Navigation costs on a farm-sized field: the bake, path queries, carving a gate, and the crowd
// step with a full herd; and the game's own farm baked against its kept mesh read back.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "content/scenes.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/nav/nav_system.h"
#include "platform/nav/nav_world.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene_manager.h"

using namespace farm;

using namespace engine;

namespace {

struct Paddock {
    Vec3 centre;
    float gate_yaw;  // heading from the centre out through the gate
};

const Paddock kPaddocks[] = {
    {{-13.5f, 0.f, 17.f}, 180.f}, {{-4.5f, 0.f, 17.f}, 180.f}, {{4.5f, 0.f, 17.f}, 180.f},
    {{13.5f, 0.f, 17.f}, 180.f},  {{17.f, 0.f, 8.f}, 270.f},   {{17.f, 0.f, -1.f}, 270.f},
    {{17.f, 0.f, -10.f}, 270.f},  {{17.f, 0.f, -19.f}, 270.f},
};
constexpr float kHalf = 3.6f, kGate = 2.4f;

Vec3 turn(Vec3 v, float yaw) {
    float s = std::sin(yaw * 3.14159265f / 180.f), c = std::cos(yaw * 3.14159265f / 180.f);
    return Vec3(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
}

/// A 60 x 60 m farm: eight fenced paddocks with gates, a farmhouse, a barn and a pond.
NavGeometry farm() {
    NavGeometry g;
    g.add_ground_rect(Vec3(0.f), Vec2(60.f, 60.f));
    for (const Paddock& p : kPaddocks) {
        // The gate side (local +z) has a gap in its middle; the other three sides are whole.
        for (float side : {-1.f, 1.f}) {
            g.add_blocking_box(p.centre + turn(Vec3(side * kHalf, 0.5f, 0.f), p.gate_yaw),
                               Vec3(0.05f, 0.5f, kHalf), p.gate_yaw);
        }
        g.add_blocking_box(p.centre + turn(Vec3(0.f, 0.5f, -kHalf), p.gate_yaw), Vec3(kHalf, 0.5f, 0.05f),
                           p.gate_yaw);
        float post = (kHalf + kGate * 0.5f) * 0.5f, len = (kHalf - kGate * 0.5f) * 0.5f;
        for (float side : {-1.f, 1.f})
            g.add_blocking_box(p.centre + turn(Vec3(side * post, 0.5f, kHalf), p.gate_yaw),
                               Vec3(len, 0.5f, 0.05f), p.gate_yaw);
    }
    g.add_blocking_box(Vec3(-20.f, 3.f, -20.f), Vec3(5.f, 3.f, 4.f), 20.f);  // farmhouse
    g.add_blocking_box(Vec3(-22.f, 2.f, 2.f), Vec3(3.f, 2.f, 5.f));          // barn
    std::vector<Vec2> pond;
    for (int i = 0; i < 12; ++i) {
        float a = i * 3.14159265f * 2.f / 12.f;
        pond.emplace_back(-2.f + 3.f * std::cos(a), -16.f + 2.f * std::sin(a));
    }
    g.add_blocking_area(pond, -1.f, 0.5f);
    return g;
}

/// Two leaves per gate, closed.
void add_gates(NavWorld& w) {
    for (const Paddock& p : kPaddocks)
        for (float side : {-1.f, 1.f})
            w.add_obstacle(p.centre + turn(Vec3(side * kGate * 0.25f, 0.5f, kHalf), p.gate_yaw),
                           Vec3(kGate * 0.25f, 0.5f, 0.04f), p.gate_yaw);
}

Vec3 field_point(Random& r) {
    return Vec3(r.range(-12.f, 12.f), 0.f, r.range(-12.f, 12.f));
}

void BM_BakeFarm(benchmark::State& state) {
    NavGeometry g = farm();
    NavWorld w;
    for (auto _ : state) {
        w.bake(g);
        benchmark::DoNotOptimize(w.bake_stats().polygons);
    }
    state.counters["polygons"] = w.bake_stats().polygons;
    state.counters["layers"] = w.bake_stats().layers;
    state.counters["bake_ms"] = w.bake_stats().milliseconds;
}
BENCHMARK(BM_BakeFarm)->Unit(benchmark::kMillisecond);

void BM_PathAcrossTheFarm(benchmark::State& state) {
    NavWorld w;
    w.bake(farm());
    add_gates(w);
    w.apply_obstacles();
    NavPath path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.calculate_path(Vec3(-25.f, 0.f, -5.f), Vec3(25.f, 0.f, 25.f), path));
    }
}
BENCHMARK(BM_PathAcrossTheFarm)->Unit(benchmark::kMicrosecond);

void BM_PartialPathIntoAShutPaddock(benchmark::State& state) {
    NavWorld w;
    w.bake(farm());
    add_gates(w);
    w.apply_obstacles();
    NavPath path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.calculate_path(Vec3(-10.f, 0.f, -10.f), kPaddocks[3].centre, path));
    }
}
BENCHMARK(BM_PartialPathIntoAShutPaddock)->Unit(benchmark::kMicrosecond);

void BM_ToggleAllGates(benchmark::State& state) {
    NavWorld w;
    w.bake(farm());
    std::vector<NavObstacleId> leaves;
    for (const Paddock& p : kPaddocks)
        for (float side : {-1.f, 1.f})
            leaves.push_back(
                w.add_obstacle(p.centre + turn(Vec3(side * kGate * 0.25f, 0.5f, kHalf), p.gate_yaw),
                               Vec3(kGate * 0.25f, 0.5f, 0.04f), p.gate_yaw));
    bool on = false;
    for (auto _ : state) {
        on = !on;
        for (NavObstacleId id : leaves) w.set_obstacle_enabled(id, on);
        w.apply_obstacles();
    }
}
BENCHMARK(BM_ToggleAllGates)->Unit(benchmark::kMillisecond);

/// A herd wandering the field: each agent picks a new point when it arrives.
void BM_CrowdStep(benchmark::State& state) {
    NavWorld w;
    w.bake(farm());
    add_gates(w);
    w.apply_obstacles();
    Random r(7);
    std::vector<NavAgentId> herd;
    NavAgentParams p;
    p.speed = 1.7f;
    p.radius = 0.35f;
    p.height = 1.f;
    for (int i = 0; i < state.range(0); ++i) {
        herd.push_back(w.add_agent(field_point(r), p));
        w.set_destination(herd.back(), field_point(r));
    }
    long arrivals = 0;
    for (auto _ : state) {
        for (NavAgentId a : herd)
            if (glm::distance(w.position(a), w.path_end(a)) < 0.3f) {
                w.set_destination(a, field_point(r));
                ++arrivals;
            }
        w.update(1.f / 60.f);
    }
    // Arrivals per agent and simulated minute: a herd that gets somewhere, not one stuck in a knot.
    state.counters["arrivals_per_min"] =
        static_cast<double>(arrivals) / static_cast<double>(herd.size()) / (state.iterations() / 3600.0);
}
BENCHMARK(BM_CrowdStep)->Arg(80)->Arg(160)->Unit(benchmark::kMicrosecond);

/// The game's farm as a headless start builds it: what its bake reads.
struct GameFarm {
    NavGeometry geometry;
    NavSettings settings;
};

const GameFarm& game_farm() {
    static const GameFarm farm = [] {
        MemoryPreferenceStore prefs;
        Engine engine(prefs, 7);
        engine.headless = true;
        SceneManager scenes(engine);
        content::register_scenes(scenes);
        scenes.load(content::kGameScene);
        Scene& scene = *scenes.current();
        GameFarm f;
        f.geometry = NavSystem::collect(scene);
        f.settings = scene.find_first<NavSurface>()->settings;
        return f;
    }();
    return farm;
}

void BM_BakeGameFarm(benchmark::State& state) {
    const GameFarm& farm = game_farm();
    NavWorld w;
    for (auto _ : state) {
        w.bake(farm.geometry, farm.settings);
        benchmark::DoNotOptimize(w.bake_stats().polygons);
    }
    state.counters["polygons"] = w.bake_stats().polygons;
}
BENCHMARK(BM_BakeGameFarm)->Unit(benchmark::kMillisecond);

/// Reading the kept mesh back: the check of every byte, Detour's tiles and the crowd set up.
void BM_LoadGameFarm(benchmark::State& state) {
    const GameFarm& farm = game_farm();
    std::vector<std::uint8_t> bytes;
    NavWorld w;
    w.bake(farm.geometry, farm.settings, &bytes);
    for (auto _ : state) benchmark::DoNotOptimize(w.load(bytes));
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["polygons"] = w.bake_stats().polygons;
}
BENCHMARK(BM_LoadGameFarm)->Unit(benchmark::kMillisecond);

/// The key of the farm's input, worked out at every start before the cache is asked.
void BM_KeyGameFarm(benchmark::State& state) {
    const GameFarm& farm = game_farm();
    for (auto _ : state) benchmark::DoNotOptimize(nav_bake_key(farm.geometry, farm.settings));
}
BENCHMARK(BM_KeyGameFarm)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
