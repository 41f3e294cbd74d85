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
//
// BM_Passes draws the upright phone's screen (390x844): the night, the day and the loading
// screen at each quality. `frame_ms` is a whole frame's processor time (the program's, the
// software GL's threads included: on a shared machine it varies far less than the wall clock,
// `frame_wall_ms`); then each pass is measured alone (`<pass>_ms`, processor time, the GL made
// to finish before and after it) and the pixels it writes counted (`<pass>_px`, per pixel of the
// screen): `overdraw` is how many times the frame writes each pixel of the picture (fragments
// and copies; clears are not counted), `shadow_writes` the same for the shadow map's texels.
//
// Side by side against another build (the build before a change, built from the same bench
// source) and the bare window's clear-and-swap frame:
//
//   render_game_bench --against OTHER/render_game_bench [--rounds N]
//
// runs the other build's frames, this build's frames and the bare window's frames in turn, N
// rounds, and prints each case's median frame (processor time) for both builds, their ratio, and
// each against the bare one. `--frame-times` prints one build's frames alone.
#include <benchmark/benchmark.h>

#include "render_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_frame.h"
#include "app/staged_game.h"
#include "content/art/farm_dressing.h"
#include "content/scenes.h"
#include "platform/render/renderer.h"
#include "platform/window.h"
#include "render_side_by_side.h"

// Builds from before the renderer drew in passes have no per-pass costs; the frame times and the
// side-by-side runs work on both.
#if __has_include("platform/render/render_passes.h")
#define PASTURINE_RENDER_PASSES 1
#else
#define PASTURINE_RENDER_PASSES 0
#endif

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


// --- the upright phone's screen -------------------------------------------------------------------

constexpr int kPhoneWidth = 390, kPhoneHeight = 844;
enum PhoneView { kNight = 0, kDay = 1, kLoading = 2 };
constexpr const char* kViewNames[] = {"night", "day", "loading"};

/// The loading screen two frames in, as a new game shows it.
struct LoadingScreen {
    engine::MemoryPreferenceStore prefs;
    engine::Engine engine{prefs, 7};
    engine::SceneManager scenes{engine};
    app::Runner runner{engine, scenes};

    LoadingScreen(int width, int height) {
        engine.headless = false;
        engine.screen_width = width;
        engine.screen_height = height;
        engine.scenes = &scenes;
        content::register_scenes(scenes);
        scenes.load(content::kLoadingScene);
        runner.frame();
        runner.frame();
    }
};

/// The frame of a view of the phone's screen (its game is made once and kept).
engine::RenderFrame phone_frame(int view) {
    static std::map<int, std::unique_ptr<app::StagedGame>> games;
    static std::unique_ptr<LoadingScreen> loading;
    if (view == kLoading) {
        if (!loading) loading = std::make_unique<LoadingScreen>(kPhoneWidth, kPhoneHeight);
        return app::game_frame(*loading->runner.scene(), kPhoneWidth, kPhoneHeight, true);
    }
    auto& g = games[view];
    if (!g) g = std::make_unique<app::StagedGame>(kPhoneWidth, kPhoneHeight, view == kDay);
    return app::game_frame(g->scene(), kPhoneWidth, kPhoneHeight, true);
}

/// Processor time of the whole program so far (the software GL's threads included), in ms: on
/// a machine shared with other work it varies far less than the wall clock.
double program_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

/// One offscreen frame's cost: the medians of `frames` frames (after a few to warm up) in
/// processor time and in wall time.
struct FrameCost {
    double cpu_ms = 0.0, wall_ms = 0.0;
};

FrameCost median_frame(engine::Renderer& renderer, const engine::RenderFrame& frame, int frames) {
    const engine::RenderAssets& assets = art::game_assets();
    for (int i = 0; i < 3; ++i) renderer.render_offscreen(assets, frame, kPhoneWidth, kPhoneHeight);
    std::vector<double> cpu, wall;
    for (int i = 0; i < frames; ++i) {
        const double c0 = program_cpu_ms();
        auto t0 = std::chrono::steady_clock::now();
        renderer.render_offscreen(assets, frame, kPhoneWidth, kPhoneHeight);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(program_cpu_ms() - c0);
    }
    return {median(std::move(cpu)), median(std::move(wall))};
}

#if PASTURINE_RENDER_PASSES
void BM_Passes(benchmark::State& state) {
    Context& c = context();
    if (!c.ok) {
        state.SkipWithError(("no GL context: " + c.error).c_str());
        return;
    }
    const int view = int(state.range(0));
    const engine::QualitySettings quality = engine::quality_preset(int(state.range(1)));
    c.renderer->set_quality(quality);
    const engine::RenderFrame frame = phone_frame(view);
    const FrameCost whole = median_frame(*c.renderer, frame, 15);
    const engine::RenderStats stats =
        c.renderer->render_offscreen(art::game_assets(), frame, kPhoneWidth, kPhoneHeight);
    c.renderer->set_measuring(true);
    std::map<std::string, std::vector<double>> cpu;
    std::map<std::string, double> written;
    double picture = 0.0, shadow = 0.0;
    for (auto _ : state) {
        c.renderer->render_offscreen(art::game_assets(), frame, kPhoneWidth, kPhoneHeight);
        picture = shadow = 0.0;
        for (const engine::PassCost& p : c.renderer->pass_costs()) {
            if (!p.ran) continue;
            cpu[p.name].push_back(p.cpu_ms);
            written[p.name] = p.pixels;
            (p.in_picture ? picture : shadow) += p.pixels;
        }
    }
    c.renderer->set_measuring(false);
    const double screen = double(kPhoneWidth) * kPhoneHeight;
    for (auto& [name, samples] : cpu) state.counters[name + "_ms"] = median(std::move(samples));
    for (auto& [name, pixels] : written)
        if (name != "shadows" && name != "batches") state.counters[name + "_px"] = pixels / screen;
    state.counters["frame_ms"] = whole.cpu_ms;
    state.counters["frame_wall_ms"] = whole.wall_ms;
    state.counters["overdraw"] = picture / screen;
    if (shadow > 0.0)
        state.counters["shadow_writes"] = shadow / (double(quality.shadow_map_size) * quality.shadow_map_size);
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["triangles"] = double(stats.triangles);
    state.counters["shadow_tris"] = double(stats.shadow_triangles);
    state.SetLabel(kViewNames[view]);
}
#endif

/// One build's frames at the phone's size, one line a case: `frame VIEW QUALITY CPU_MS WALL_MS`.
int print_frame_times() {
    Context& c = context();
    if (!c.ok) {
        std::fprintf(stderr, "no GL context: %s\n", c.error.c_str());
        return 1;
    }
    for (int view : {kNight, kDay, kLoading}) {
        const engine::RenderFrame frame = phone_frame(view);
        for (int quality = 0; quality < 3; ++quality) {
            c.renderer->set_quality(engine::quality_preset(quality));
            const FrameCost cost = median_frame(*c.renderer, frame, 25);
            std::printf("frame %s %d %.4f %.4f\n", kViewNames[view], quality, cost.cpu_ms, cost.wall_ms);
        }
    }
    return 0;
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

#if PASTURINE_RENDER_PASSES
// The phone's screen (views 0 night, 1 day, 2 loading screen) at each quality, pass by pass.
BENCHMARK(BM_Passes)
    ->ArgNames({"view", "quality"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(15);
#endif

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--frame-times")) return print_frame_times();
    if (int status = 0; side_by_side::run_if_asked(argc, argv, &status)) return status;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
