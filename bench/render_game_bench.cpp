// Frame cost of the real game scene at 1280x720, offscreen, at each quality preset, with every
// paddock bought and full (ten animals a kind): the night's manager view, and the day view with
// the herd out in the field; the day view is also measured without the interface. Each case
// reports its draw calls and triangles, the time to walk the scene into a frame (the median of
// many walks of the standing scene), and its frame time as a multiple of the Low preset of the
// same view measured in this run.
//
// BM_Walk times the walk alone while the game runs: one game frame (untimed) between walks, so
// animals move, the interface animates and whatever the game changes in the scene's structure
// is collected again as it would be in play.
#include <benchmark/benchmark.h>

#include "render_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_frame.h"
#include "app/staged_game.h"
#include "content/art/farm_dressing.h"
#include "platform/render/renderer.h"
#include "platform/window.h"

using namespace farm;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Context {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::map<int, std::unique_ptr<app::StagedGame>> games;  // one per view
    std::string error;
    bool ok = false;

    Context() {
        engine::WindowOptions wo;
        wo.offscreen = true;
        wo.width = 64;
        wo.height = 64;
        window = engine::Window::open(wo, &error);
        if (!window) return;
        renderer = engine::Renderer::create(&error);
        ok = renderer != nullptr;
    }

    app::StagedGame& game(int view) {
        auto& g = games[view];
        if (!g) g = std::make_unique<app::StagedGame>(kWidth, kHeight, view == 1);
        return *g;
    }
};

Context& context() {
    static Context c;
    return c;
}

std::map<int, double> low_seconds;  // per view

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

/// Seconds of one walk of the standing scene: the median of many.
double walk_seconds(const engine::Scene& scene, bool with_interface) {
    constexpr int kWalks = 101;
    std::vector<double> samples;
    samples.reserve(kWalks);
    for (int i = 0; i < kWalks; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        engine::RenderFrame frame = app::game_frame(scene, kWidth, kHeight, with_interface);
        samples.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(frame.meshes.data());
    }
    return median(std::move(samples));
}

void BM_RenderGame(benchmark::State& state) {
    Context& c = context();
    if (!c.ok) {
        state.SkipWithError(("no GL context: " + c.error).c_str());
        return;
    }
    const int view = int(state.range(0));
    const int preset = int(state.range(1));
    const bool with_interface = state.range(2) != 0;
    engine::Scene& scene = c.game(view).scene();
    c.renderer->set_quality(engine::quality_preset(preset));
    const engine::RenderAssets& assets = art::game_assets();

    engine::RenderFrame frame = app::game_frame(scene, kWidth, kHeight, with_interface);
    double walk = walk_seconds(scene, with_interface);

    double per_frame = time_offscreen_frames(state, *c.renderer, assets, frame, kWidth, kHeight);
    if (preset == 0 && with_interface) low_seconds[view] = per_frame;
    state.counters["walk_ms"] = walk * 1e3;
    if (low_seconds[view] > 0.0) state.counters["x_low"] = per_frame / low_seconds[view];
}

void BM_Walk(benchmark::State& state) {
    // Its own games: the frames played here must not move the scenes the drawing cases draw.
    static std::map<int, std::unique_ptr<app::StagedGame>> games;
    const int view = int(state.range(0));
    auto& g = games[view];
    if (!g) g = std::make_unique<app::StagedGame>(kWidth, kHeight, view == 1);
    engine::Scene* scene = &g->scene();
    std::vector<double> samples;
    long restructured = 0;
    std::uint64_t walked = 0;
    std::size_t meshes = 0, ui = 0;
    for (auto _ : state) {
        g->runner.frame();
        scene = &g->scene();
        // Walks after a change of the scene's structure collect their lists again.
        if (scene->structure_version() != walked) ++restructured;
        walked = scene->structure_version();
        auto t0 = std::chrono::steady_clock::now();
        engine::RenderFrame frame = app::game_frame(*scene, kWidth, kHeight, true);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        samples.push_back(s);
        meshes = frame.meshes.size();
        ui = frame.ui.size();
        benchmark::DoNotOptimize(frame.meshes.data());
    }
    state.counters["walk_ms"] = median(std::move(samples)) * 1e3;
    state.counters["mesh_draws"] = double(meshes);
    state.counters["ui_items"] = double(ui);
    state.counters["restructured"] = double(restructured) / double(std::max<std::int64_t>(1, state.iterations()));
}

}  // namespace

// The walk alone while the game plays fifteen seconds (so the day does not run out): 0 the night's
// manager view, 1 the day view.
BENCHMARK(BM_Walk)->ArgNames({"view"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(900);

// Views: 0 the night's manager view, 1 the day view. Presets in order Low, Medium, High (Low
// first: the others are reported against it), then the day view at High without the interface.
BENCHMARK(BM_RenderGame)
    ->ArgNames({"view", "quality", "ui"})
    ->Args({0, 0, 1})
    ->Args({0, 1, 1})
    ->Args({0, 2, 1})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->Args({1, 2, 1})
    ->Args({1, 2, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

BENCHMARK_MAIN();
