// The passes a frame is drawn in, and what they share. The renderer owns one object of each pass
// and runs them in order every frame; each pass keeps its own programs and scratch, reads what
// the passes before it left in the `FrameContext`, and can be timed or switched off alone:
//
//   batches      equal mesh and material draws become instanced batches; instances uploaded
//   shadows      the sun's shadow map (qualities with shadows, while the sun shines)
//   opaque       the world target cleared, the sky, the opaque batches
//   transparent  transparent batches, then world sprites, texts and particles back to front
//   resolve      the world target resolved and scaled onto the output
//   backdrop     without a world to show: the output cleared to the frame's backdrop colour
//   interface    the interface at full resolution with its stencil masks
//
// Internal to the renderer: nothing outside platform/render/ includes this header. A GL context
// must be current whenever a pass is built, run or destroyed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/assets.h"
#include "platform/render/frame.h"
#include "platform/render/gl_objects.h"
#include "platform/render/mesh_chunks.h"

namespace engine {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0, part_vbo = 0;
    GLsizei index_count = 0;
    long shadow_triangles = 0;  // triangles that reach the shadow map
    int part_count = 0;         // rigid parts (0: one piece)
    Vec3 centre{0.f};           // of a sphere round the mesh in its own frame
    float radius = -1.f;        // of that sphere; negative: never left out of a view
    std::vector<MeshChunk> chunks;  // a large mesh's runs of indices by place (empty: drawn whole)
    std::vector<float> part_radius;  // a mesh of parts: how far each part reaches from its own origin
    std::uint64_t version = 0;
};

/// Indices of a mesh to draw: `count` from `first`.
struct IndexRange {
    std::uint32_t first, count;
};

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
};

/// One instance of a batch: where it stands and its tint.
struct Instance {
    Mat4 model;
    Vec4 tint;
};

/// A corner of a quad of the world or the interface.
struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 colour;
    Vec4 params;  // mode, extra softness (text) or grey (pictures), outline width, additive
    Vec4 outline;
};

// Part matrices of a frame stand in a float texture of this many texels a row (four a matrix).
constexpr int kPartTextureWidth = 1024;

/// The GL objects that outlive a frame: the assets' meshes and textures as uploaded, and the
/// buffers every pass draws from. Owned by the renderer; passes hold a reference.
struct GpuResources {
    bool gles = false;
    /// Textures get their whole mipmap chain's storage at once (OpenGL 4.2, ES 3.0, or the
    /// extension): specifying levels one by one makes a GL allocate and copy the base twice.
    bool texture_storage = false;
    int max_samples = 0;
    std::vector<GpuMesh> meshes;
    std::vector<GpuTexture> textures;
    GLuint white = 0;
    GLuint instance_vbo = 0;
    GLuint part_texture = 0;
    int part_texture_rows = 0;
    GLuint quad_vao = 0, quad_vbo = 0, quad_ibo = 0;
    GLsizei quad_ibo_quads = 0;
    /// The world at the quality's scale and samples, and its single-sample copy.
    gl::Target scene, resolve;

    bool create();
    void release();
    /// Uploads what changed in the assets since the last call.
    void sync(const RenderAssets& assets);
    GLuint texture_of(TextureId id) const {
        return id && id <= textures.size() && textures[id - 1].id ? textures[id - 1].id : white;
    }
    void upload_quads(const std::vector<QuadVertex>& quads);
    /// Uploads the matrices (padded to whole rows of the texture) and binds them on unit 2.
    void upload_part_matrices(std::vector<Mat4>& matrices);

  private:
    void ensure_quad_indices(std::size_t quads);
};

/// Draws of one mesh with one material, next to each other in the instance buffer.
struct Batch {
    MeshId mesh;
    MaterialId material;
    const Material* mat;
    std::size_t first;
    std::size_t count;
    float distance;      // for sorting transparent batches
    int part_base = -1;  // first part matrix of the batch's first instance; -1: one-piece draws
    /// A mesh in chunks: its runs of indices to draw in `FrameContext::ranges` (first_range -1:
    /// the whole mesh).
    int first_range = -1, range_count = 0;
};

/// One frame as the passes see it: the renderer fills the first part, the passes the rest.
struct FrameContext {
    const RenderAssets* assets = nullptr;
    const RenderFrame* frame = nullptr;
    const QualitySettings* quality = nullptr;
    RenderStats* stats = nullptr;
    int width = 0, height = 0;  ///< the output's pixels
    unsigned output = 0;        ///< the framebuffer the frame ends up in
    /// The world is drawn: the frame has one and no opaque interface backdrop hides it all.
    bool world = false;
    /// Interface items before this one are hidden under an opaque backdrop and not drawn.
    std::size_t first_ui = 0;
    /// What the output holds under the interface when no world is drawn.
    Vec4 backdrop{0.f, 0.f, 0.f, 1.f};

    // The world's view and its target (the quality's render scale and samples).
    Mat4 view_proj{1.f};
    Vec3 to_sun{0.f, 1.f, 0.f};
    float aspect = 1.f;
    int world_width = 0, world_height = 0, samples = 0;

    // Left by the batch pass: the batches the camera sees, whether the sun casts shadows in
    // this frame, where its shadow map stands and the batches of what casts into it.
    std::vector<Batch> batches;
    bool cast_shadows = false;
    Mat4 light_view_proj{1.f};
    Vec3 shadow_centre{0.f};
    float shadow_radius = 1.f;
    std::vector<Batch> shadow_batches;
    std::vector<IndexRange> ranges;
    // Left by the shadow pass: the map the world's meshes read (0: no shadows this frame).
    GLuint shadow_map = 0;
    int shadow_size = 0;
    // Added to by any pass that writes pixels the GL's fragment count does not see (a blit).
    double copied_pixels = 0.0;
};

class RenderPass {
  public:
    virtual ~RenderPass() = default;
    virtual const char* name() const = 0;
    /// Whether the pass has anything to do in this frame.
    virtual bool wanted(const FrameContext& f) const = 0;
    virtual void run(FrameContext& f) = 0;
    /// Samples a pixel of the pass's target when it is multisampled (its fragments count samples).
    virtual int samples(const FrameContext&) const { return 0; }
    /// Whether the pass's writes land in the picture (not in the shadow map).
    virtual bool in_picture() const { return true; }
};

}  // namespace engine
