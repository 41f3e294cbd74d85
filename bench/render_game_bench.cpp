// Frame cost of the real game scene at 1280x720, offscreen, at each quality preset, with every
// paddock bought and full (ten animals a kind): the night's manager view, and the day view with
// the herd out in the field. Each preset reports its draw calls and triangles, the time to walk
// the scene into a frame, and its frame time as a multiple of the Low preset of the same view
// measured in this run.
#include <benchmark/benchmark.h>

#include "render_timing.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "app/runner.h"
#include "content/art/farm_dressing.h"
#include "content/scenes.h"
#include "game/game_controller.h"
#include "game/kinds.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_render.h"
#include "platform/scene_manager.h"
#include "platform/window.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

/// One game per view, played to the moment the picture is taken.
struct Game {
    engine::MemoryPreferenceStore prefs;
    engine::Engine engine{prefs, 7};
    engine::SceneManager scenes{engine};
    app::Runner runner{engine, scenes};

    explicit Game(bool day) {
        for (AnimalKind k : kAllKinds) {
            prefs.set_int(std::string(kind_name(k)) + "_count", 10);
            prefs.set_int(std::string(kind_name(k)) + "_paddock", 1);
        }
        engine.headless = false;
        engine.screen_width = kWidth;
        engine.screen_height = kHeight;
        engine.scenes = &scenes;
        content::register_scenes(scenes);
        scenes.load(content::kGameScene);
        // The opening flight and the manager screen's slide-in.
        for (int i = 0; i < 240; ++i) runner.frame();
        if (day) {
            // Start the day and let the herd run out while the camera flies to the day view.
            if (auto* gc = runner.scene()->find_first<Game_controller>()) gc->SwitchState();
            for (int i = 0; i < 360; ++i) runner.frame();
        }
    }
};

struct Context {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::map<int, std::unique_ptr<Game>> games;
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

    Game& game(int view) {
        auto& g = games[view];
        if (!g) g = std::make_unique<Game>(view == 1);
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
    Game& g = c.game(view);
    engine::Scene& scene = *g.runner.scene();
    c.renderer->set_quality(engine::quality_preset(preset));
    const engine::RenderAssets& assets = art::game_assets();

    auto w0 = std::chrono::steady_clock::now();
    engine::RenderFrame frame = art::farm_frame(scene, kWidth, kHeight);
    double walk = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();

    double per_frame = time_offscreen_frames(state, *c.renderer, assets, frame, kWidth, kHeight);
    if (preset == 0) low_seconds[view] = per_frame;
    state.counters["walk_ms"] = walk * 1e3;
    if (low_seconds[view] > 0.0) state.counters["x_low"] = per_frame / low_seconds[view];
}

}  // namespace

// Views: 0 the night's manager view, 1 the day view. Presets in order Low, Medium, High (Low
// first: the others are reported against it).
BENCHMARK(BM_RenderGame)
    ->ArgNames({"view", "quality"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

BENCHMARK_MAIN();
