// The passes that draw the world (see render_passes.h for the order and what each leaves for
// the next). Each is built once with the shader header of the context (`build`), owned by the
// renderer, and run once a frame.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/render/mesh_chunks.h"
#include "platform/render/render_passes.h"

namespace engine {

/// Equal mesh and material draws become one instanced batch; the instances and the parts'
/// matrices go to the GL. Instances outside the camera's view stay out of the camera's batches,
/// and those outside the sun's shadow box out of the shadow map's: a software GL spends most of
/// a frame on vertices.
class BatchPass : public RenderPass {
  public:
    explicit BatchPass(GpuResources& gpu) : gpu_(gpu) {}
    const char* name() const override { return "batches"; }
    bool wanted(const FrameContext& f) const override { return f.world; }
    void run(FrameContext& f) override;

  private:
    /// A mesh draw of the frame by its index, and whether it moves its parts.
    struct Draw {
        std::size_t index;
        bool parted;
    };
    /// Round a draw in the world; a negative radius: it may be anywhere.
    struct Sphere {
        Vec3 centre;
        float radius;
    };
    Sphere bound_of(const FrameContext& f, const Draw& draw) const;
    /// Adds the draw to its group's batch (`batch`, made when -1) of `batches`.
    void add(const FrameContext& f, const Draw& draw, std::vector<Batch>& batches, int& batch,
             std::vector<Instance>& instances, std::vector<Mat4>& parts);
    void place_shadows(FrameContext& f) const;
    bool moves_parts(const FrameContext& f, const MeshDraw& d) const;
    void sort_draws(const FrameContext& f);
    void collect(FrameContext& f);
    /// A batch of one draw of a mesh in chunks keeps the runs of its chunks the volume sees.
    void pick_chunks(FrameContext& f, const ViewVolume& volume, const std::vector<Instance>& instances,
                     Batch& b) const;
    GpuResources& gpu_;
    std::vector<std::size_t> sorted_;
    std::vector<Draw> order_;
    std::vector<Instance> instances_, shadow_instances_;
    std::vector<Mat4> part_matrices_, shadow_part_matrices_;
};

/// The mesh programs and how a batch is drawn with them; the opaque and transparent passes share
/// one. There is a program for each kind of material drawn (see the mesh shader), built the
/// first time one is needed and kept.
class MeshShading {
  public:
    explicit MeshShading(GpuResources& gpu) : gpu_(gpu) {}
    ~MeshShading();
    /// Builds the programs of plain lit materials (any mistake in the shaders shows here).
    bool build(const std::string& header, std::string* error);
    /// Takes the frame's view, sun, ambient, fog, lamps and shadows for the batches drawn next.
    void set_frame(const FrameContext& f);
    void draw(const FrameContext& f, const Batch& b);

  private:
    struct Variant {
        gl::Program program;
        bool ok = false;
        std::uint64_t frame = 0;  // the frame whose uniforms it holds
    };
    /// What a batch's program has built in.
    unsigned key_of(const FrameContext& f, const Batch& b) const;
    Variant& variant(unsigned key);
    void set_frame_uniforms(gl::Program& p, const FrameContext& f);
    GpuResources& gpu_;
    std::string header_;
    std::map<unsigned, Variant> variants_;
    std::uint64_t frame_ = 0;
    std::array<Vec4, 8> lamp_places_{};
    std::array<Vec3, 8> lamp_colours_{};
    int lamps_ = 0;
};

class ShadowPass : public RenderPass {
  public:
    explicit ShadowPass(GpuResources& gpu) : gpu_(gpu) {}
    ~ShadowPass() override;
    bool build(const std::string& header, std::string* error);
    const char* name() const override { return "shadows"; }
    bool wanted(const FrameContext& f) const override { return f.cast_shadows; }
    void run(FrameContext& f) override;
    bool in_picture() const override { return false; }
    int samples(const FrameContext&) const override { return 0; }

  private:
    void ensure_map(int size);
    GpuResources& gpu_;
    gl::Program plain_, parted_;
    GLuint fbo_ = 0, map_ = 0;
    int size_ = 0;
};

/// The world target cleared to the fog, the sky over it, and the opaque batches.
class OpaquePass : public RenderPass {
  public:
    OpaquePass(GpuResources& gpu, MeshShading& shading) : gpu_(gpu), shading_(shading) {}
    ~OpaquePass() override;
    bool build(const std::string& header, std::string* error);
    const char* name() const override { return "opaque"; }
    bool wanted(const FrameContext& f) const override { return f.world; }
    void run(FrameContext& f) override;
    int samples(const FrameContext&) const override { return gpu_.scene.actual_samples; }

  private:
    void draw_sky(const FrameContext& f);
    GpuResources& gpu_;
    MeshShading& shading_;
    gl::Program sky_;
    GLuint sky_vao_ = 0, sky_vbo_ = 0;
};

/// Transparent batches far to near, then the world's quads (sprites, texts, particles) back to
/// front, labels that stand over the scene last.
class TransparentPass : public RenderPass {
  public:
    TransparentPass(GpuResources& gpu, MeshShading& shading) : gpu_(gpu), shading_(shading) {}
    ~TransparentPass() override;
    bool build(const std::string& header, std::string* error);
    const char* name() const override { return "transparent"; }
    bool wanted(const FrameContext& f) const override { return f.world; }
    void run(FrameContext& f) override;
    int samples(const FrameContext&) const override { return gpu_.scene.actual_samples; }

    /// A stretch of quads in drawing order that share a texture and whether they stand on top.
    struct Run {
        GLuint texture;
        std::size_t first, count;
        bool on_top;
    };
    /// A sprite, a text or a particle: its quads in `quads_` and how far it stands.
    struct Item {
        float distance;
        GLuint texture;
        std::size_t first, count;
        bool on_top = false;
    };

  private:
    void draw_batches(FrameContext& f);
    void collect_sprites(const FrameContext& f, Vec3 right, Vec3 up);
    void collect_texts(const FrameContext& f, Vec3 right, Vec3 up);
    void collect_particles(const FrameContext& f, Vec3 right, Vec3 up);
    void order_runs();
    void draw_runs(FrameContext& f);
    GpuResources& gpu_;
    MeshShading& shading_;
    gl::Program quad_;
    std::vector<QuadVertex> quads_, sorted_;
    std::vector<Item> items_;
    std::vector<Run> runs_;
};

/// The world target resolved (multisampling) and scaled (render scale) onto the output: in one
/// copy straight onto the output where the sizes agree and the GL takes it, else through a
/// single-sample copy.
class ResolvePass : public RenderPass {
  public:
    explicit ResolvePass(GpuResources& gpu) : gpu_(gpu) {}
    const char* name() const override { return "resolve"; }
    bool wanted(const FrameContext& f) const override { return f.world; }
    void run(FrameContext& f) override;
    int samples(const FrameContext&) const override { return 0; }

  private:
    bool resolve_onto_output(FrameContext& f);
    GpuResources& gpu_;
    /// Outputs (framebuffer names) that took a resolve straight onto them, and those that refused.
    std::vector<unsigned> took_, refused_;
};

/// Without a world to draw, the output is cleared to the frame's backdrop.
class BackdropPass : public RenderPass {
  public:
    const char* name() const override { return "backdrop"; }
    bool wanted(const FrameContext& f) const override { return !f.world; }
    void run(FrameContext& f) override;
    int samples(const FrameContext&) const override { return 0; }
};

}  // namespace engine
