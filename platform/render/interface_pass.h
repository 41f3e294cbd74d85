// The interface pass: the frame's interface items drawn over the output at full resolution, in
// their order, with stencil masks. Items become quads, and neighbouring quads that draw alike
// (texture, mask, program) one call. Owned by the renderer (see render_passes.h).
#pragma once

#include <string>
#include <vector>

#include "platform/render/render_passes.h"

namespace engine {

class InterfacePass : public RenderPass {
  public:
    explicit InterfacePass(GpuResources& gpu) : gpu_(gpu) {}
    ~InterfacePass() override;
    bool build(const std::string& header, std::string* error);
    const char* name() const override { return "interface"; }
    bool wanted(const FrameContext&) const override { return true; }
    void run(FrameContext& f) override;
    int samples(const FrameContext&) const override { return 0; }

    /// Quads in a row drawn with one call.
    struct Run {
        GLuint texture;
        int mask_level;
        int mask_op;  // 0 draw, 2 draw outside the mask, 1 begin, -1 end
        std::size_t first, count;
    };

  private:
    void collect(const FrameContext& f);
    void add_run(GLuint texture, int level, int op, std::size_t first);
    void add_text(const FrameContext& f, const UiItem& it);
    void add_picture(const FrameContext& f, const UiItem& it, const Sprite* white_patch);
    void draw_runs(FrameContext& f);
    GpuResources& gpu_;
    gl::Program quad_;
    std::vector<QuadVertex> quads_;
    std::vector<Run> runs_;
    std::vector<GlyphQuad> glyphs_;
    int open_masks_ = 0;
};

}  // namespace engine
