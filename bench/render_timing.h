// Timing of offscreen frames for the render benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/render/renderer.h"

/// Draws `frame` once outside the timing (uploads, buffers), then once per iteration; reports the
/// frame's draw calls, triangles and batches and its time as counters, and returns the seconds
/// one frame took.
inline double time_offscreen_frames(benchmark::State& state, engine::Renderer& renderer,
                                    const engine::RenderAssets& assets, const engine::RenderFrame& frame,
                                    int width, int height) {
    renderer.render_offscreen(assets, frame, width, height);
    engine::RenderStats st;
    double total = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        st = renderer.render_offscreen(assets, frame, width, height);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    double per_frame = total / double(state.iterations());
    state.counters["draw_calls"] = st.draw_calls;
    state.counters["ui_calls"] = st.ui_draw_calls;
    state.counters["triangles"] = double(st.triangles);
    state.counters["shadow_tris"] = double(st.shadow_triangles);
    state.counters["batches"] = st.mesh_batches;
    state.counters["mesh_draws"] = st.mesh_draws;
    state.counters["ms_per_frame"] = per_frame * 1e3;
    return per_frame;
}
