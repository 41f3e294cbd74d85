// Frame cost of the renderer on the showcase farm at 1280x720, offscreen, at each quality
// preset, with the draw calls and triangles of the frame. Each preset also reports its time as a
// multiple of the Low preset measured in the same run.
#include <benchmark/benchmark.h>

#include "render_timing.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "content/art/showcase.h"
#include "platform/render/renderer.h"
#include "platform/window.h"

namespace {

struct Context {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    engine::RenderAssets assets;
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
        if (!renderer) return;
        ok = art::register_showcase(assets, &error);
    }
};

Context& context() {
    static Context c;
    return c;
}

double low_seconds = 0.0;

void BM_RenderShowcase(benchmark::State& state) {
    Context& c = context();
    if (!c.ok) {
        state.SkipWithError(("no GL context: " + c.error).c_str());
        return;
    }
    const int preset = int(state.range(0));
    const bool with_interface = state.range(1) != 0;
    c.renderer->set_quality(engine::quality_preset(preset));
    art::ShowcaseOptions opt;
    opt.interface = with_interface;
    opt.particle_density = engine::quality_preset(preset).particle_density;
    engine::RenderFrame frame = art::showcase_frame(c.assets, opt);
    double per_frame = time_offscreen_frames(state, *c.renderer, c.assets, frame, 1280, 720);
    if (preset == 0 && with_interface) low_seconds = per_frame;
    if (low_seconds > 0.0) state.counters["x_low"] = per_frame / low_seconds;
}

}  // namespace

// Presets in order Low, Medium, High (Low first: the others are reported against it), then High
// without the interface.
BENCHMARK(BM_RenderShowcase)
    ->ArgNames({"quality", "ui"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

BENCHMARK_MAIN();
