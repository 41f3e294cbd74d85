// The interface pass: the frame's interface items drawn over the output at full resolution, in
// their order, with stencil masks. Items become quads, and neighbouring quads that draw alike
// (texture, mask, program) one call. Owned by the renderer (see render_passes.h).
#pragma once

#include <string>
#include <vector>

#include "platform/render/render_passes.h"

namespace engine {

/// The last interface item that covers the whole `width` x `height` screen in one opaque colour
/// while no mask is open: everything before it (the world included) is hidden, and it is the
/// colour the screen can be cleared to instead. Returns false when there is none.
bool find_backdrop(const std::vector<UiItem>& ui, int width, int height, std::size_t* index);

class InterfacePass : public RenderPass {
  public:
    explicit InterfacePass(GpuResources& gpu) : gpu_(gpu) {}
    ~InterfacePass() override;
    bool build(const std::string& header, std::string* error);
    const char* name() const override { return "interface"; }
    bool wanted(const FrameContext&) const override { return true; }
    void run(FrameContext& f) override;
    int samples(const FrameContext&) const override { return 0; }

    /// Which program draws a run's quads.
    enum Shading { kPictures, kText, kBoth };
    /// Quads in a row drawn with one call.
    struct Run {
        GLuint texture;
        int mask_level;
        int mask_op;  // 0 draw, 2 draw outside the mask, 1 begin, -1 end
        std::size_t first, count;
        Shading shading;
    };

  private:
    void collect(const FrameContext& f);
    void add_run(GLuint texture, int level, int op, std::size_t first, Shading shading);
    void use(gl::Program& p, const Mat4& screen);
    void add_text(const FrameContext& f, const UiItem& it);
    void add_picture(const FrameContext& f, const UiItem& it, const Sprite* white_patch);
    void draw_runs(FrameContext& f);
    GpuResources& gpu_;
    gl::Program pictures_, text_, both_, masks_;
    gl::Program* in_use_ = nullptr;
    std::vector<QuadVertex> quads_;
    std::vector<Run> runs_;
    std::vector<GlyphQuad> glyphs_;
    int open_masks_ = 0;
    /// Whether any item of the frame reads or writes the stencil (masks).
    bool masked_ = false;
};

}  // namespace engine
