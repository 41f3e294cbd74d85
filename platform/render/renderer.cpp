/*
 * Draws frames by copying changed assets into GL objects and then running a fixed list of passes
 * over one shared context. Each public drawing call ends in draw, which syncs the assets, resets
 * the FrameContext and hands it to State::run for each pass in turn, so a later pass reads what an
 * earlier one left there. The passes share the buffers and textures in GpuResources, which outlive
 * a frame and are refilled or grown on demand. Costs and on/off switches are kept by a pass's
 * index in that list. A GL context has to be current throughout, including when the renderer is
 * destroyed.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "platform/render/gl.h"
#include "platform/render/interface_pass.h"
#include "platform/render/world_passes.h"

namespace engine {

// --- the GL objects every pass draws from -------------------------------------------------------

bool GpuResources::create() {
    glGenBuffers(1, &instance_vbo);
    // One white texel stands in wherever texture_of finds no texture, so multiplying by it leaves
    // a colour unchanged.
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const std::uint8_t texel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // The default minifying filter needs mipmaps, and a texture of one level would count as
    // incomplete with it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &quad_vao);
    glGenBuffers(1, &quad_vbo);
    glGenBuffers(1, &quad_ibo);
    glBindVertexArray(quad_vao);
    glBindBuffer(GL_ARRAY_BUFFER, quad_vbo);
    // The vertex array records this element buffer and, through each attribute pointer, quad_vbo.
    // Later uploads refill the same names, so this setup need not be repeated.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_ibo);
    const GLsizei stride = sizeof(QuadVertex);
    auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, (void*)offset);
    };
    attribute(0, 3, offsetof(QuadVertex, position));
    attribute(1, 2, offsetof(QuadVertex, uv));
    attribute(2, 4, offsetof(QuadVertex, colour));
    attribute(3, 4, offsetof(QuadVertex, params));
    attribute(4, 4, offsetof(QuadVertex, outline));
    glBindVertexArray(0);
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    return true;
}

void GpuResources::release() {
    for (auto& m : meshes) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        if (m.part_vbo) glDeleteBuffers(1, &m.part_vbo);
    }
    meshes.clear();
    if (part_texture) glDeleteTextures(1, &part_texture);
    for (auto& t : textures)
        if (t.id) glDeleteTextures(1, &t.id);
    textures.clear();
    // Deleting the name 0 does nothing in GL, so these calls also work when create did not get
    // this far.
    GLuint bufs[] = {instance_vbo, quad_vbo, quad_ibo};
    glDeleteBuffers(3, bufs);
    glDeleteVertexArrays(1, &quad_vao);
    glDeleteTextures(1, &white);
    scene.release();
    resolve.release();
}

void GpuResources::sync(const RenderAssets& assets) {
    // Ids start at 1 and entry id - 1 belongs to id. The list is resized before the loop because
    // growing it would invalidate the reference `g`.
    if (meshes.size() < assets.mesh_count()) meshes.resize(assets.mesh_count());
    for (MeshId id = 1; id <= assets.mesh_count(); ++id) {
        GpuMesh& g = meshes[id - 1];
        std::uint64_t v = assets.mesh_version(id);
        // A new entry has version 0, so an asset is uploaded once its version differs from that,
        // and again after each change.
        if (g.version == v) continue;
        const MeshData& data = *assets.mesh(id);
        // A changed mesh keeps its names and has its buffers refilled.
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, colour));
        // Part data counts only with one record for each vertex; otherwise the mesh is treated as
        // one piece.
        bool parted = data.part_count > 0 && data.parts.size() == data.vertices.size();
        if (parted) {
            if (!g.part_vbo) glGenBuffers(1, &g.part_vbo);
            glBindBuffer(GL_ARRAY_BUFFER, g.part_vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.parts.size() * sizeof(VertexPart)), data.parts.data(),
                         GL_STATIC_DRAW);
            glEnableVertexAttribArray(8);
            glVertexAttribPointer(8, 2, GL_UNSIGNED_SHORT, GL_FALSE, sizeof(VertexPart), nullptr);
        } else {
            // The mesh may have had parts at its last upload, and the attribute left on would read
            // the old part buffer.
            glDisableVertexAttribArray(8);
        }
        g.part_count = parted ? int(data.part_count) : 0;
        g.shadow_triangles = 0;
        // The first corner of a triangle decides for all of it. Writing the test as i + 2 < size
        // skips an incomplete last triangle and avoids an unsigned wrap when there are no indices.
        for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3)
            if (!parted || !data.parts[data.indices[i]].no_shadow) ++g.shadow_triangles;
        std::vector<std::uint32_t> by_place;
        g.chunks = chunk_mesh(data, &by_place);
        // The chunks' `first` values count into the sorted list, so the two must be uploaded
        // together.
        const std::vector<std::uint32_t>& indices = g.chunks.empty() ? data.indices : by_place;
        // The mesh's vertex array is still bound and records this buffer as its own; unbinding it
        // earlier would lose the link.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        // The per-instance attributes come from the shared instance buffer, pointed at per batch.
        glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
        // Attributes 3 to 7 match Instance: four columns of the matrix and the tint. A divisor of
        // 1 moves them on once per instance instead of once per vertex.
        for (int i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(GLuint(3 + i));
            glVertexAttribDivisor(GLuint(3 + i), 1);
        }
        glBindVertexArray(0);
        g.index_count = GLsizei(data.indices.size());
        // A sphere round the mesh lets a batch leave out the instances no view can see. The
        // parts of a mesh of parts stand in frames of their own: such meshes are never left out.
        const Bounds bounds = data.bounds();
        g.centre = bounds.centre();
        // Half the box's diagonal: a box of 6 by 8 by 0 gives 5.
        g.radius = parted ? -1.f : glm::length(bounds.size()) * 0.5f;
        g.part_radius.assign(parted ? data.part_count : 0, 0.f);
        // Vertices of a part are measured from that part's own origin. An index beyond part_count
        // is skipped, as it would write outside the list.
        for (std::size_t v = 0; parted && v < data.vertices.size(); ++v)
            if (data.parts[v].index < data.part_count)
                g.part_radius[data.parts[v].index] =
                    std::max(g.part_radius[data.parts[v].index], glm::length(data.vertices[v].position));
        g.version = v;
    }
    if (textures.size() < assets.texture_count()) textures.resize(assets.texture_count());
    for (TextureId id = 1; id <= assets.texture_count(); ++id) {
        GpuTexture& g = textures[id - 1];
        std::uint64_t v = assets.texture_version(id);
        if (g.version == v) continue;
        const TextureInfo& info = *assets.texture(id);
        // Immutable storage cannot be specified again: a changed texture gets a new name.
        if (g.id && texture_storage) {
            glDeleteTextures(1, &g.id);
            g.id = 0;
        }
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        // Stored premultiplied so that filtering and mipmaps keep edges clean. The mipmaps are
        // made here rather than by the GL: a software GL compiles a shader of its own for that
        // at the first texture, which would hold up the first frame far longer than the sums.
        Bitmap converted;
        if (!info.premultiplied) converted = premultiplied(info.image);
        const Bitmap& base = info.premultiplied ? info.image : converted;
        const int w = std::max(1, base.width), h = std::max(1, base.height);
        // Counts levels until both sides have shrunk to nothing: 256 by 64 gives 9, from 256 down
        // to 1. A texture that is not smooth has one.
        int levels = 1;
        if (info.smooth)
            while ((w >> levels) > 0 || (h >> levels) > 0) ++levels;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        auto upload = [&](int level, const Bitmap& image) {
            if (image.pixels.size() < std::size_t(std::max(1, image.width)) * std::size_t(std::max(1, image.height)) * 4)
                return;  // an empty image: its texels stay undefined, as nothing draws from it
            // Immutable storage already exists and is filled in place, whereas glTexImage2D
            // allocates each level as it fills it.
            if (texture_storage)
                glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                                image.pixels.data());
            else
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, image.pixels.data());
        };
        // This has to come before the first upload, which writes into this storage.
        if (texture_storage) glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, w, h);
        upload(0, base);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (info.smooth) {
            Bitmap level;
            const Bitmap* above = &base;
            // From the second step on `above` points at `level` itself: half_size reads the larger
            // picture to the end before its result replaces it.
            for (int n = 1; n < levels; ++n, above = &level) {
                level = half_size(*above);
                upload(n, level);
            }
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        g.version = v;
    }
}


// Makes sure the shared index buffer covers `n` quads. It grows but does not shrink, and starts at
// 1024 quads so that small frames do not rebuild it.
void GpuResources::ensure_quad_indices(std::size_t n) {
    if (GLsizei(n) <= quad_ibo_quads) return;
    std::size_t cap = std::max<std::size_t>(n, 1024);
    std::vector<std::uint32_t> idx;
    idx.reserve(cap * 6);
    for (std::uint32_t q = 0; q < cap; ++q) {
        std::uint32_t b = q * 4;
        // Two triangles share the diagonal from corner 0 to corner 2; quad 1 gives 4, 5, 6 and 4,
        // 6, 7.
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    // The element buffer binding belongs to the bound vertex array, so binding the buffer without
    // this would change whichever one was current.
    glBindVertexArray(quad_vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    quad_ibo_quads = GLsizei(cap);
}

void GpuResources::upload_part_matrices(std::vector<Mat4>& matrices) {
    if (!matrices.empty()) {
        // A row holds 1024 / 4 = 256 matrices, so 300 of them take 2 rows and are padded to 512.
        constexpr std::size_t per_row = kPartTextureWidth / 4;
        int rows = int((matrices.size() + per_row - 1) / per_row);
        // The upload reads whole rows and would run past the end of a shorter list. The caller's
        // own vector is what grows.
        matrices.resize(std::size_t(rows) * per_row, Mat4(1.f));
        if (!part_texture) {
            glGenTextures(1, &part_texture);
            glBindTexture(GL_TEXTURE_2D, part_texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glBindTexture(GL_TEXTURE_2D, part_texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // The texture grows when needed. A smaller frame overwrites the top rows and leaves old
        // matrices below them, which no index of this frame should reach.
        if (rows > part_texture_rows) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kPartTextureWidth, rows, 0, GL_RGBA, GL_FLOAT,
                         matrices.data());
            part_texture_rows = rows;
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPartTextureWidth, rows, GL_RGBA, GL_FLOAT, matrices.data());
        }
    }
    // The binding is made even without matrices, and unit 0 is made active again because the
    // texture calls elsewhere here do not choose a unit.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, part_texture);
    glActiveTexture(GL_TEXTURE0);
}

// Expects four vertices a quad in push_quad's order. The index buffer is dealt with first, and
// quad_vbo is left bound.
void GpuResources::upload_quads(const std::vector<QuadVertex>& quads) {
    ensure_quad_indices(quads.size() / 4);
    glBindBuffer(GL_ARRAY_BUFFER, quad_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(QuadVertex)), quads.data(), GL_STREAM_DRAW);
}

// --- the renderer ---------------------------------------------------------------------------------

struct Renderer::State {
    GpuResources gpu;
    gl::Target offscreen;
    MeshShading shading{gpu};
    BatchPass batches{gpu};
    ShadowPass shadows{gpu};
    OpaquePass opaque{gpu, shading};
    TransparentPass transparent{gpu, shading};
    ResolvePass resolve{gpu};
    BackdropPass backdrop;
    InterfacePass interface{gpu};
    /// In drawing order.
    std::vector<RenderPass*> passes{&batches, &shadows, &opaque, &transparent, &resolve, &backdrop, &interface};
    // Runs parallel to `passes` and takes its size from it, so it has to be declared after it.
    std::vector<bool> enabled = std::vector<bool>(passes.size(), true);
    bool measuring = false;
    GLuint query = 0;
    std::vector<PassCost> costs;
    FrameContext frame;  // kept between frames for its scratch

    // This body runs before the members' own destructors, so the shared GL objects are gone by the
    // time the passes are destroyed.
    ~State() {
        if (query) glDeleteQueries(1, &query);
        offscreen.release();
        gpu.release();
    }
    // Stops at the first failure, with the shared objects made before any program. The batch,
    // resolve and backdrop passes have no build step here.
    bool build(const std::string& header, std::string* error) {
        return gpu.create() && shading.build(header, error) && shadows.build(header, error) &&
               opaque.build(header, error) && transparent.build(header, error) && interface.build(header, error);
    }
    void run(std::size_t i);
};

Renderer::Renderer() : s_(std::make_unique<State>()), quality_(quality_preset(2)) {}
Renderer::~Renderer() = default;

// Returns null on failure. If building fails halfway, the State's destructor releases what had
// been made.
std::unique_ptr<Renderer> Renderer::create(std::string* error) {
    const gl::ContextInfo context = gl::current_context();
    if (!context.current) {
        if (error) *error = "no current GL context";
        return nullptr;
    }
    const bool gles = context.gles;
    const int version = context.version;
    if ((gles && version < 30) || (!gles && version < 33)) {
        if (error) *error = "the GL context is too old (need OpenGL 3.3 or OpenGL ES 3.0)";
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    State& s = *r->s_;
    // Both flags are set before build and the first sync, since sync picks its way of allocating
    // textures by them.
    s.gpu.gles = gles;
    s.gpu.texture_storage = context.texture_storage;
    // The version directive must come before any other shader code, so build gets this text as a
    // header.
    std::string header =
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    if (!s.build(header, error)) return nullptr;
    return r;
}

std::string Renderer::describe() const {
    auto str = [](GLenum e) {
        const GLubyte* p = glGetString(e);
        return p ? std::string(reinterpret_cast<const char*>(p)) : std::string("?");
    };
    return str(GL_VERSION) + " | " + str(GL_RENDERER);
}

// Does a frame's uploads ahead of time; draw calls the same sync, which then skips whatever has
// not changed.
void Renderer::upload(const RenderAssets& assets) { s_->gpu.sync(assets); }

RenderStats Renderer::render(const RenderAssets& assets, const RenderFrame& frame, int width, int height) {
    return draw(assets, frame, width, height, 0);
}

RenderStats Renderer::render_offscreen(const RenderAssets& assets, const RenderFrame& frame, int width,
                                       int height) {
    s_->offscreen.ensure(width, height, 0, true);
    RenderStats st = draw(assets, frame, width, height, s_->offscreen.fbo);
    // Waits for the GL to complete the frame, where render may return with work still queued.
    glFinish();
    return st;
}

RenderStats Renderer::render_to_image(const RenderAssets& assets, const RenderFrame& frame, int width,
                                      int height, Bitmap& out) {
    s_->offscreen.ensure(width, height, 0, true);
    RenderStats st = draw(assets, frame, width, height, s_->offscreen.fbo);
    out = Bitmap(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s_->offscreen.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reading the pixels waits for the drawing to finish, so no glFinish is needed here.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL hands rows over from the bottom up, while a Bitmap starts at the top.
    out.flip_vertically();
    return st;
}

// Call this before the buffers are swapped, as the back buffer's contents are undefined
// afterwards.
Bitmap Renderer::read_window_pixels(int width, int height) const {
    Bitmap out(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    out.flip_vertically();
    return out;
}

std::vector<std::string> Renderer::pass_names() const {
    std::vector<std::string> names;
    for (const RenderPass* p : s_->passes) names.emplace_back(p->name());
    return names;
}

// Returns false and changes nothing for an unknown name. A pass switched off keeps its place in
// the costs with `ran` false.
bool Renderer::set_pass_enabled(std::string_view name, bool on) {
    for (std::size_t i = 0; i < s_->passes.size(); ++i)
        if (name == s_->passes[i]->name()) {
            s_->enabled[i] = on;
            return true;
        }
    return false;
}

bool Renderer::set_measuring(bool on) {
#ifdef GL_SAMPLES_PASSED
    // Fragment counts need the desktop GL's sample query; ES has only "any samples".
    s_->measuring = on && !s_->gpu.gles;
#else
    s_->measuring = false;
#endif
    // Tells whether the request took effect: on ES, asking for true gives false, while asking for
    // false gives true.
    return s_->measuring == on;
}

const std::vector<PassCost>& Renderer::pass_costs() const {
    return s_->costs;
}

#ifdef GL_SAMPLES_PASSED
namespace {

/// Processor time of the whole program so far, in milliseconds (a software GL's threads too).
double program_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

}  // namespace
#endif

// Runs one pass if it is enabled and wanted. `wanted` is asked only now because its answer may
// depend on what earlier passes wrote into the frame.
void Renderer::State::run(std::size_t i) {
    RenderPass& pass = *passes[i];
    PassCost& cost = costs[i];
    // The entry is reset before the early return, so a skipped pass does not show the last frame's
    // numbers.
    cost = PassCost{pass.name(), false, 0.0, 0.0, 0.0, pass.in_picture()};
    if (!enabled[i] || !pass.wanted(frame)) return;
    cost.ran = true;
    // Outside measuring the pass runs without glFinish, which would make the processor wait for
    // the GL at each pass.
    if (!measuring) {
        pass.run(frame);
        return;
    }
#ifdef GL_SAMPLES_PASSED
    // The pass alone: the GL finishes what came before, then the pass's work is timed to its end.
    if (!query) glGenQueries(1, &query);
    glFinish();
    // The counter adds up over the whole frame, so its value before the pass is needed to find
    // this pass's share.
    const double copied = frame.copied_pixels;
    auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = program_cpu_ms();
    glBeginQuery(GL_SAMPLES_PASSED, query);
    pass.run(frame);
    glEndQuery(GL_SAMPLES_PASSED);
    // Without this wait the clocks would cover handing over the commands but not all the work they
    // cause.
    glFinish();
    cost.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    cost.cpu_ms = program_cpu_ms() - cpu0;
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    // With 4 samples a pixel, 8000 counted samples and 500 copied pixels give 2000 + 500 = 2500. A
    // pass reporting 0 samples divides by 1.
    cost.pixels = double(samples) / double(std::max(1, pass.samples(frame))) + (frame.copied_pixels - copied);
#endif
}

RenderStats Renderer::draw(const RenderAssets& assets, const RenderFrame& frame, int width, int height,
                           unsigned output) {
    RenderStats stats;
    // An output without area returns empty stats before the aspect ratio would divide by a zero
    // height; nothing is uploaded either.
    if (width <= 0 || height <= 0) return stats;
    State& s = *s_;
    s.gpu.sync(assets);
    FrameContext& f = s.frame;
    const QualitySettings& q = quality_;
    // The context outlives this call, but these pointers are good only until it returns, as
    // `stats` is a local; each draw sets them again.
    f.assets = &assets;
    f.frame = &frame;
    f.quality = &q;
    f.stats = &stats;
    f.width = width;
    f.height = height;
    f.output = output;
    f.world = frame.world;
    f.first_ui = 0;
    f.backdrop = Vec4(frame.environment.fog_colour, 1.f);
    // An opaque rectangle over the whole screen hides the world and the interface before it;
    // clearing to its colour is far cheaper than shading it.
    if (std::size_t at = 0; find_backdrop(frame.ui, width, height, &at)) {
        f.world = false;
        // With the backdrop at item 3, drawing starts at item 4, since the clear already shows
        // item 3's colour.
        f.first_ui = at + 1;
        f.backdrop = Vec4(Vec3(frame.ui[at].colour), 1.f);
    }
    // A width of 1920 at scale 0.75 gives 1440; a tiny output still gets one pixel.
    f.world_width = std::max(1, int(std::lround(float(width) * q.render_scale)));
    f.world_height = std::max(1, int(std::lround(float(height) * q.render_scale)));
    // Asking for more samples than the GL supports would fail, so the preset's number is capped.
    f.samples = std::min(q.msaa_samples, s.gpu.max_samples);
    f.aspect = float(width) / float(height);
    f.view_proj = frame.camera.projection(f.aspect) * frame.camera.view();
    // The direction must not have zero length, as normalising it would give NaN.
    f.to_sun = -glm::normalize(frame.environment.sun_direction);
    // Clearing keeps the memory for reuse. Batches point into `ranges` by index, so all three
    // lists have to be emptied together.
    f.batches.clear();
    f.shadow_batches.clear();
    f.ranges.clear();
    f.cast_shadows = false;
    f.light_view_proj = Mat4(1.f);
    f.shadow_centre = Vec3(0.f);
    f.shadow_radius = 1.f;
    // Zero means no shadows, so a frame whose shadow pass is skipped does not read the last
    // frame's map.
    f.shadow_map = 0;
    f.shadow_size = 0;
    f.copied_pixels = 0.0;
    s.costs.resize(s.passes.size());
    // The order matters: the batch pass fills the lists the drawing passes read, and the shadow
    // pass leaves the map for the world's meshes.
    for (std::size_t i = 0; i < s.passes.size(); ++i) s.run(i);
    // Leaves no vertex array bound, so an element buffer bound later by other code cannot end up
    // in one of ours.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return stats;
}

}  // namespace engine
