// Frame cost of the real game scene at 1280x720, offscreen, at each quality preset, with every
// paddock bought and full (ten animals a kind): the night's manager view, and the day view with
// the herd out in the field; the day view is also measured without the interface. Each case
// reports its draw calls and triangles, the time to walk the scene into a frame, and its frame
// time as a multiple of the Low preset of the same view measured in this run.
#include <benchmark/benchmark.h>

#include "render_timing.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "app/game_frame.h"
#include "app/staged_game.h"
#include "content/art/farm_dressing.h"
#include "platform/render/renderer.h"
#include "platform/window.h"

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

    auto w0 = std::chrono::steady_clock::now();
    engine::RenderFrame frame = app::game_frame(scene, kWidth, kHeight, with_interface);
    double walk = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();

    double per_frame = time_offscreen_frames(state, *c.renderer, assets, frame, kWidth, kHeight);
    if (preset == 0 && with_interface) low_seconds[view] = per_frame;
    state.counters["walk_ms"] = walk * 1e3;
    if (low_seconds[view] > 0.0) state.counters["x_low"] = per_frame / low_seconds[view];
}

}  // namespace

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
