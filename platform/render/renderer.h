// The OpenGL renderer: draws a `RenderFrame` with the assets of a `RenderAssets`.
//
// Passes of a frame: the sun's shadow map (when the quality has shadows), the world into an
// offscreen buffer at the quality's render scale and multisampling (sky, opaque meshes as
// instanced batches, transparent meshes, world sprites, texts and particles), a resolve and
// scale to the screen, and the interface on top at full resolution with stencil masks.
//
// Shaders stay within the OpenGL ES 3.0 feature set and run on desktop OpenGL 3.3 core too.
// A GL context must be current (a `Window`) when the renderer is made and used.
#pragma once

#include <memory>
#include <string>

#include "platform/render/assets.h"
#include "platform/render/frame.h"
#include "platform/render/image.h"

namespace engine {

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

    struct State;

  private:
    Renderer();
    RenderStats draw(const RenderAssets& assets, const RenderFrame& frame, int width, int height,
                     unsigned output_framebuffer);
    /// The shadow map, the world at the quality's scale and its resolve onto `output`.
    void draw_world(const RenderAssets& assets, const RenderFrame& frame, int width, int height, unsigned output,
                    RenderStats& stats);
    /// The interface at full resolution over whatever `output` holds.
    void draw_interface(const RenderAssets& assets, const RenderFrame& frame, int width, int height,
                        unsigned output, RenderStats& stats);

    std::unique_ptr<State> s_;
    QualitySettings quality_;
};

}  // namespace engine
