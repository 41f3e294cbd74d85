// The OpenGL renderer: draws a `RenderFrame` with the assets of a `RenderAssets`.
//
// A frame is drawn in passes (render_passes.h), each of which can be timed or switched off
// alone: the batches of equal meshes, the sun's shadow map (when the quality has shadows), the
// world into an offscreen buffer at the quality's render scale and multisampling (sky and opaque
// meshes, then transparent meshes, world sprites, texts and particles), its resolve and scale to
// the screen, and the interface on top at full resolution with stencil masks.
//
// Shaders stay within the OpenGL ES 3.0 feature set and run on desktop OpenGL 3.3 core too.
// A GL context must be current (a `Window`) when the renderer is made and used.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/assets.h"
#include "platform/render/frame.h"
#include "platform/render/image.h"

namespace engine {

/// What one pass of the last frame cost, while the renderer measures (`set_measuring`).
struct PassCost {
    std::string name;
    bool ran = false;        ///< it had something to do and was not switched off
    double ms = 0.0;         ///< wall time of its work, the GL's included
    double cpu_ms = 0.0;     ///< processor time of the whole program (the GL's threads too) meanwhile
    double pixels = 0.0;     ///< pixels it wrote (fragments, and the pixels of its copies)
    bool in_picture = true;  ///< false: the pixels are the shadow map's, not the picture's
};

class Renderer {
  public:
    /// Loads the GL functions of the current context and builds the shaders. Returns null and
    /// fills `error` when the context is missing or too old.
    static std::unique_ptr<Renderer> create(std::string* error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void set_quality(const QualitySettings& quality) { quality_ = quality; }
    const QualitySettings& quality() const { return quality_; }

    /// Uploads whatever of `assets` is new or changed, as every frame does first: a caller that
    /// drops the CPU copies once they are uploaded (`RenderAssets::release_cpu_data`) can do it
    /// here, so that they are gone before a frame makes its own buffers.
    void upload(const RenderAssets& assets);
    /// Draws a frame into the window's framebuffer of `width` x `height` pixels.
    RenderStats render(const RenderAssets& assets, const RenderFrame& frame, int width, int height);
    /// Draws a frame into an offscreen picture of `width` x `height` pixels and reads it back
    /// (screenshots, tests, benchmarks; works without any display).
    RenderStats render_to_image(const RenderAssets& assets, const RenderFrame& frame, int width, int height,
                                Bitmap& out);
    /// Draws a frame into the offscreen picture without reading it back, and waits until the GL
    /// has finished it (benchmarks time this).
    RenderStats render_offscreen(const RenderAssets& assets, const RenderFrame& frame, int width, int height);
    /// Reads back the window's framebuffer (top row first).
    Bitmap read_window_pixels(int width, int height) const;

    /// Version and renderer strings of the GL context, for the log.
    std::string describe() const;

    /// The passes in drawing order.
    std::vector<std::string> pass_names() const;
    /// Switches a pass off or on for the frames after (benchmarks); false for an unknown name.
    bool set_pass_enabled(std::string_view name, bool on);
    /// While on, every pass waits for the GL before and after its work and counts the pixels it
    /// writes, so that `pass_costs` holds each pass's share of the last frame. Slows frames down;
    /// for benchmarks. Returns false where the GL cannot count pixels (OpenGL ES).
    bool set_measuring(bool on);
    const std::vector<PassCost>& pass_costs() const;

    struct State;

  private:
    Renderer();
    RenderStats draw(const RenderAssets& assets, const RenderFrame& frame, int width, int height,
                     unsigned output_framebuffer);

    std::unique_ptr<State> s_;
    QualitySettings quality_;
};

}  // namespace engine
