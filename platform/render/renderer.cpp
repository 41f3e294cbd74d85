#include "platform/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl.h"

namespace engine {

namespace {
#include "platform/render/shaders.inc"

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint loc(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
};

GLuint compile(GLenum type, const std::string& source, std::string* error) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool link(Program& p, const std::string& header, const char* vs, const char* fs, std::string* error) {
    GLuint v = compile(GL_VERTEX_SHADER, header + vs, error);
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, header + fs, error);
    if (!f) return false;
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        if (error) *error = std::string("shaders do not link: ") + log;
        return false;
    }
    return true;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0, part_vbo = 0;
    GLsizei index_count = 0;
    long shadow_triangles = 0;  // triangles that reach the shadow map
    int part_count = 0;         // rigid parts (0: one piece)
    std::uint64_t version = 0;
};

// Part matrices of a frame stand in a float texture of this many texels a row (four a matrix).
constexpr int kPartTextureWidth = 1024;

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
};

struct Instance {
    Mat4 model;
    Vec4 tint;
};

struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 colour;
    Vec4 params;  // mode, extra softness, outline width, additive
    Vec4 outline;
};

// A colour target with depth (and stencil where asked; none for a resolve), optionally multisampled.
struct Target {
    GLuint fbo = 0, colour = 0, depth = 0;
    bool colour_is_texture = false;
    int width = 0, height = 0, samples = 0;
    bool stencil = false;

    void release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colour) colour_is_texture ? glDeleteTextures(1, &colour) : glDeleteRenderbuffers(1, &colour);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = colour = depth = 0;
        width = height = 0;
    }

    bool ensure(int w, int h, int s, bool with_stencil, bool with_depth = true) {
        if (fbo && w == width && h == height && s == samples && with_stencil == stencil && with_depth == (depth != 0))
            return true;
        release();
        width = w;
        height = h;
        samples = s;
        stencil = with_stencil;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &colour);
        colour_is_texture = false;
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        if (s > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        if (with_depth) attach_depth(w, h, s, with_stencil);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return ok;
    }

    void attach_depth(int w, int h, int s, bool with_stencil) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        GLenum fmt = with_stencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
        if (s > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, fmt, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, fmt, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                  with_stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, depth);
    }
};

Mat4 light_matrix(const Environment& env, const CameraView& cam, float aspect, float distance, int map_size,
                  Vec3* centre_out, float* radius_out) {
    // A sphere around the near part of the view holds everything that casts a visible shadow;
    // snapping its centre to whole texels keeps shadow edges from crawling as the camera moves.
    float far = std::min(distance, cam.far_plane);
    float near = cam.near_plane;
    float t = std::tan(glm::radians(cam.fov_y) * 0.5f);
    Vec3 fwd = cam.rotation * kForward;
    float mid = (near + far) * 0.5f;
    Vec3 centre = cam.position + fwd * mid;
    float half_h = far * t, half_w = half_h * aspect;
    float radius = glm::length(Vec3(half_w, half_h, far - mid));
    radius = std::min(radius, far);
    // Keep the shadowed region around the ground the camera looks at.
    Vec3 dir = glm::normalize(env.sun_direction);
    Vec3 up = std::abs(dir.y) > 0.99f ? kForward : kUp;
    Mat4 view = glm::lookAtLH(Vec3(0.f), dir, up);
    Vec4 c = view * Vec4(centre, 1.f);
    float texel = 2.f * radius / float(map_size);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    Mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - 120.f,
                                c.z + radius + 20.f);
    *centre_out = centre;
    *radius_out = radius;
    return proj * view;
}

}  // namespace

// ----------------------------------------------------------------------------------------------
struct Renderer::State {
    bool gles = false;
    /// Textures get their whole mipmap chain's storage at once (OpenGL 4.2, ES 3.0, or the
    /// extension): specifying levels one by one makes a GL allocate and copy the base twice.
    bool texture_storage = false;
    /// The world's meshes and the shadow map, each for meshes of one piece and for meshes of parts.
    Program mesh, mesh_parts, shadow, shadow_parts, sky, quad;
    std::vector<GpuMesh> meshes;
    std::vector<GpuTexture> textures;
    GLuint white = 0;
    GLuint instance_vbo = 0;
    GLuint part_texture = 0;
    int part_texture_rows = 0;
    GLuint quad_vao = 0, quad_vbo = 0, quad_ibo = 0;
    GLsizei quad_ibo_quads = 0;
    GLuint sky_vao = 0, sky_vbo = 0;
    Target scene, resolve, offscreen;
    GLuint shadow_fbo = 0, shadow_tex = 0;
    int shadow_size = 0;
    int max_samples = 0;

    // Per-frame scratch, kept to avoid reallocating.
    std::vector<Instance> instances;
    std::vector<Mat4> part_matrices;
    std::vector<QuadVertex> quads;

    ~State() {
        for (auto& m : meshes) {
            if (m.vao) glDeleteVertexArrays(1, &m.vao);
            if (m.vbo) glDeleteBuffers(1, &m.vbo);
            if (m.ibo) glDeleteBuffers(1, &m.ibo);
            if (m.part_vbo) glDeleteBuffers(1, &m.part_vbo);
        }
        if (part_texture) glDeleteTextures(1, &part_texture);
        for (auto& t : textures)
            if (t.id) glDeleteTextures(1, &t.id);
        GLuint bufs[] = {instance_vbo, quad_vbo, quad_ibo, sky_vbo};
        glDeleteBuffers(4, bufs);
        glDeleteVertexArrays(1, &quad_vao);
        glDeleteVertexArrays(1, &sky_vao);
        glDeleteTextures(1, &white);
        scene.release();
        resolve.release();
        offscreen.release();
        if (shadow_fbo) glDeleteFramebuffers(1, &shadow_fbo);
        if (shadow_tex) glDeleteTextures(1, &shadow_tex);
        for (Program* p : {&mesh, &shadow, &sky, &quad})
            if (p->id) glDeleteProgram(p->id);
    }

    void sync(const RenderAssets& assets);
    GLuint texture_of(TextureId id) const {
        return id && id <= textures.size() && textures[id - 1].id ? textures[id - 1].id : white;
    }
    void ensure_shadow_map(int size);
    void ensure_quad_indices(std::size_t quads);
    void upload_quads();
    void upload_part_matrices();
};

void Renderer::State::sync(const RenderAssets& assets) {
    if (meshes.size() < assets.mesh_count()) meshes.resize(assets.mesh_count());
    for (MeshId id = 1; id <= assets.mesh_count(); ++id) {
        GpuMesh& g = meshes[id - 1];
        std::uint64_t v = assets.mesh_version(id);
        if (g.version == v) continue;
        const MeshData& data = *assets.mesh(id);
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
        bool parted = data.part_count > 0 && data.parts.size() == data.vertices.size();
        if (parted) {
            if (!g.part_vbo) glGenBuffers(1, &g.part_vbo);
            glBindBuffer(GL_ARRAY_BUFFER, g.part_vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.parts.size() * sizeof(VertexPart)), data.parts.data(),
                         GL_STATIC_DRAW);
            glEnableVertexAttribArray(8);
            glVertexAttribPointer(8, 2, GL_UNSIGNED_SHORT, GL_FALSE, sizeof(VertexPart), nullptr);
        } else {
            glDisableVertexAttribArray(8);
        }
        g.part_count = parted ? int(data.part_count) : 0;
        g.shadow_triangles = 0;
        for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3)
            if (!parted || !data.parts[data.indices[i]].no_shadow) ++g.shadow_triangles;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        // The per-instance attributes come from the shared instance buffer, pointed at per batch.
        glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
        for (int i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(GLuint(3 + i));
            glVertexAttribDivisor(GLuint(3 + i), 1);
        }
        glBindVertexArray(0);
        g.index_count = GLsizei(data.indices.size());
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
        int levels = 1;
        if (info.smooth)
            while ((w >> levels) > 0 || (h >> levels) > 0) ++levels;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        auto upload = [&](int level, const Bitmap& image) {
            if (image.pixels.size() < std::size_t(std::max(1, image.width)) * std::size_t(std::max(1, image.height)) * 4)
                return;  // an empty image: its texels stay undefined, as nothing draws from it
            if (texture_storage)
                glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                                image.pixels.data());
            else
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, image.pixels.data());
        };
        if (texture_storage) glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, w, h);
        upload(0, base);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (info.smooth) {
            Bitmap level;
            const Bitmap* above = &base;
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

void Renderer::State::ensure_shadow_map(int size) {
    if (shadow_fbo && shadow_size == size) return;
    if (shadow_fbo) glDeleteFramebuffers(1, &shadow_fbo);
    if (shadow_tex) glDeleteTextures(1, &shadow_tex);
    glGenTextures(1, &shadow_tex);
    glBindTexture(GL_TEXTURE_2D, shadow_tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadow_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex, 0);
    // A depth-only target still needs a colour attachment on some ES drivers; none is bound.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadow_size = size;
}

void Renderer::State::ensure_quad_indices(std::size_t n) {
    if (GLsizei(n) <= quad_ibo_quads) return;
    std::size_t cap = std::max<std::size_t>(n, 1024);
    std::vector<std::uint32_t> idx;
    idx.reserve(cap * 6);
    for (std::uint32_t q = 0; q < cap; ++q) {
        std::uint32_t b = q * 4;
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBindVertexArray(quad_vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    quad_ibo_quads = GLsizei(cap);
}

void Renderer::State::upload_part_matrices() {
    if (part_matrices.empty()) return;
    constexpr std::size_t per_row = kPartTextureWidth / 4;
    int rows = int((part_matrices.size() + per_row - 1) / per_row);
    part_matrices.resize(std::size_t(rows) * per_row, Mat4(1.f));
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
    if (rows > part_texture_rows) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kPartTextureWidth, rows, 0, GL_RGBA, GL_FLOAT,
                     part_matrices.data());
        part_texture_rows = rows;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPartTextureWidth, rows, GL_RGBA, GL_FLOAT, part_matrices.data());
    }
}

void Renderer::State::upload_quads() {
    ensure_quad_indices(quads.size() / 4);
    glBindBuffer(GL_ARRAY_BUFFER, quad_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(QuadVertex)), quads.data(),
                 GL_STREAM_DRAW);
}

// ----------------------------------------------------------------------------------------------
Renderer::Renderer() : s_(std::make_unique<State>()), quality_(quality_preset(2)) {}
Renderer::~Renderer() = default;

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
    s.gles = gles;
    s.texture_storage = context.texture_storage;
    std::string header =
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    const std::string parts = header + "#define PARTS 1\n";
    if (!link(s.mesh, header, kMeshVertex, kMeshFragment, error) ||
        !link(s.mesh_parts, parts, kMeshVertex, kMeshFragment, error) ||
        !link(s.shadow, header, kShadowVertex, kShadowFragment, error) ||
        !link(s.shadow_parts, parts, kShadowVertex, kShadowFragment, error) ||
        !link(s.sky, header, kSkyVertex, kSkyFragment, error) ||
        !link(s.quad, header, kQuadVertex, kQuadFragment, error))
        return nullptr;

    glGenBuffers(1, &s.instance_vbo);
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &s.quad_vao);
    glGenBuffers(1, &s.quad_vbo);
    glGenBuffers(1, &s.quad_ibo);
    glBindVertexArray(s.quad_vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.quad_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.quad_ibo);
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(QuadVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(QuadVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(QuadVertex, colour));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(QuadVertex, params));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(QuadVertex, outline));
    glBindVertexArray(0);

    glGenVertexArrays(1, &s.sky_vao);
    glGenBuffers(1, &s.sky_vbo);
    glBindVertexArray(s.sky_vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.sky_vbo);
    const float tri[] = {-1.f, -1.f, 3.f, -1.f, -1.f, 3.f};
    glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);

    glGetIntegerv(GL_MAX_SAMPLES, &s.max_samples);
    return r;
}

std::string Renderer::describe() const {
    auto str = [](GLenum e) {
        const GLubyte* p = glGetString(e);
        return p ? std::string(reinterpret_cast<const char*>(p)) : std::string("?");
    };
    return str(GL_VERSION) + " | " + str(GL_RENDERER);
}

void Renderer::upload(const RenderAssets& assets) { s_->sync(assets); }

RenderStats Renderer::render(const RenderAssets& assets, const RenderFrame& frame, int width, int height) {
    return draw(assets, frame, width, height, 0);
}

RenderStats Renderer::render_offscreen(const RenderAssets& assets, const RenderFrame& frame, int width,
                                       int height) {
    s_->offscreen.ensure(width, height, 0, true);
    RenderStats st = draw(assets, frame, width, height, s_->offscreen.fbo);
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
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.flip_vertically();
    return st;
}

Bitmap Renderer::read_window_pixels(int width, int height) const {
    Bitmap out(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    out.flip_vertically();
    return out;
}

namespace {

void set_vec3(Program& p, const char* n, Vec3 v) {
    glUniform3fv(p.loc(n), 1, glm::value_ptr(v));
}
void set_vec4(Program& p, const char* n, Vec4 v) {
    glUniform4fv(p.loc(n), 1, glm::value_ptr(v));
}
void set_mat4(Program& p, const char* n, const Mat4& m) {
    glUniformMatrix4fv(p.loc(n), 1, GL_FALSE, glm::value_ptr(m));
}

void point_instances(GLuint vbo, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(Instance);
    std::size_t base = first * sizeof(Instance);
    for (int i = 0; i < 4; ++i)
        glVertexAttribPointer(GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, stride,
                              (void*)(base + sizeof(Vec4) * std::size_t(i)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, (void*)(base + offsetof(Instance, tint)));
}

struct Batch {
    MeshId mesh;
    MaterialId material;
    const Material* mat;
    std::size_t first;
    std::size_t count;
    float distance;      // for sorting transparent batches
    int part_base = -1;  // first part matrix of the batch's first instance; -1: one-piece draws
};

// Four corners of a quad in the quad vertex format.
void push_quad(std::vector<QuadVertex>& out, const std::array<Vec3, 4>& p, Vec2 uv0, Vec2 uv1, Vec4 colour,
               Vec4 params, Vec4 outline = Vec4(0.f)) {
    // p: bottom-left, bottom-right, top-right, top-left; uv0 is the top-left of the texture rect.
    out.push_back({p[0], Vec2(uv0.x, uv1.y), colour, params, outline});
    out.push_back({p[1], Vec2(uv1.x, uv1.y), colour, params, outline});
    out.push_back({p[2], Vec2(uv1.x, uv0.y), colour, params, outline});
    out.push_back({p[3], Vec2(uv0.x, uv0.y), colour, params, outline});
}

float particle_mode(ParticleShape s) {
    switch (s) {
        case ParticleShape::Soft:
            return 2.f;
        case ParticleShape::Ring:
            return 3.f;
        case ParticleShape::Spark:
            return 4.f;
        case ParticleShape::Disc:
            return 5.f;
    }
    return 2.f;
}

}  // namespace

RenderStats Renderer::draw(const RenderAssets& assets, const RenderFrame& frame, int width, int height,
                           unsigned output) {
    RenderStats stats;
    if (width <= 0 || height <= 0) return stats;
    s_->sync(assets);
    if (frame.world) {
        draw_world(assets, frame, width, height, output, stats);
    } else {
        // A screen of the interface alone (the loading screen) needs no world buffers, no
        // shadow map and none of the world's shaders: the output is cleared and drawn over.
        glBindFramebuffer(GL_FRAMEBUFFER, output);
        glViewport(0, 0, width, height);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        const Vec3 fog = frame.environment.fog_colour;
        glClearColor(fog.x, fog.y, fog.z, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    draw_interface(assets, frame, width, height, output, stats);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return stats;
}

void Renderer::draw_world(const RenderAssets& assets, const RenderFrame& frame, int width, int height,
                          unsigned output, RenderStats& stats) {
    State& s = *s_;
    const QualitySettings& q = quality_;
    const Environment& env = frame.environment;
    const CameraView& cam = frame.camera;
    int sw = std::max(1, int(std::lround(float(width) * q.render_scale)));
    int sh = std::max(1, int(std::lround(float(height) * q.render_scale)));
    int samples = std::min(q.msaa_samples, s.max_samples);
    float aspect = float(width) / float(height);
    Mat4 view = cam.view();
    Mat4 proj = cam.projection(aspect);
    Mat4 view_proj = proj * view;
    Vec3 to_sun = -glm::normalize(env.sun_direction);

    // --- batches: equal mesh and material become one instanced call ---------------------------
    // A draw of a mesh of rigid parts with its matrices at hand moves its parts; one without
    // them (or with too few) draws the parts as modelled, in batches of their own.
    auto moves_parts = [&](const MeshDraw& d) {
        if (d.first_part < 0 || d.mesh == 0 || d.mesh > s.meshes.size()) return false;
        int n = s.meshes[d.mesh - 1].part_count;
        return n > 0 && std::size_t(d.first_part) + std::size_t(n) <= frame.part_matrices.size();
    };
    std::vector<std::size_t> order(frame.meshes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const MeshDraw& x = frame.meshes[a];
        const MeshDraw& y = frame.meshes[b];
        if (x.material != y.material) return x.material < y.material;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        return moves_parts(x) < moves_parts(y);
    });
    s.instances.clear();
    s.part_matrices.clear();
    std::vector<Batch> batches;
    for (std::size_t i : order) {
        const MeshDraw& d = frame.meshes[i];
        const Material* mat = assets.material(d.material);
        if (!mat || d.mesh == 0 || d.mesh > s.meshes.size() || s.meshes[d.mesh - 1].index_count == 0)
            continue;
        ++stats.mesh_draws;
        bool parted = moves_parts(d);
        if (batches.empty() || batches.back().mesh != d.mesh || batches.back().material != d.material ||
            (batches.back().part_base >= 0) != parted)
            batches.push_back({d.mesh, d.material, mat, s.instances.size(), 0, 0.f,
                               parted ? int(s.part_matrices.size()) : -1});
        Batch& b = batches.back();
        s.instances.push_back({d.model, d.tint});
        if (parted) {
            auto from = frame.part_matrices.begin() + d.first_part;
            s.part_matrices.insert(s.part_matrices.end(), from, from + s.meshes[d.mesh - 1].part_count);
        }
        ++b.count;
        b.distance = std::max(b.distance, glm::length(Vec3(d.model[3]) - cam.position));
    }
    glBindBuffer(GL_ARRAY_BUFFER, s.instance_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.instances.size() * sizeof(Instance)), s.instances.data(),
                 GL_STREAM_DRAW);
    s.upload_part_matrices();
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, s.part_texture);
    glActiveTexture(GL_TEXTURE0);
    // A batch of a mesh of parts draws with the program that reads the parts' matrices; the
    // others with the one that does not. Returns the program in use.
    auto use_for = [&](Program& plain, Program& parted, const Batch& b) -> Program& {
        Program& p = b.part_base >= 0 ? parted : plain;
        glUseProgram(p.id);
        if (b.part_base >= 0) {
            glUniform1i(p.loc("u_parts"), s.meshes[b.mesh - 1].part_count);
            glUniform1i(p.loc("u_part_base"), b.part_base);
        }
        return p;
    };

    // --- shadow map -----------------------------------------------------------------------------
    Mat4 light_vp(1.f);
    Vec3 shadow_centre(0.f);
    float shadow_radius = 1.f;
    bool shadows = q.shadows && q.shadow_map_size > 0 && env.shadow_strength > 0.f && env.sun_intensity > 0.f;
    if (shadows) {
        s.ensure_shadow_map(q.shadow_map_size);
        light_vp = light_matrix(env, cam, aspect, env.shadow_distance, q.shadow_map_size, &shadow_centre,
                                &shadow_radius);
        glBindFramebuffer(GL_FRAMEBUFFER, s.shadow_fbo);
        glViewport(0, 0, s.shadow_size, s.shadow_size);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);  // thin parts (leaves, rails) cast from both sides
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.f);
        for (Program* p : {&s.shadow, &s.shadow_parts}) {
            glUseProgram(p->id);
            set_mat4(*p, "u_light_view_proj", light_vp);
        }
        glUniform1i(s.shadow_parts.loc("u_part_matrices"), 2);
        for (const Batch& b : batches) {
            if (!b.mat->cast_shadows || b.mat->transparent) continue;
            const GpuMesh& g = s.meshes[b.mesh - 1];
            if (g.shadow_triangles == 0) continue;
            use_for(s.shadow, s.shadow_parts, b);
            glBindVertexArray(g.vao);
            point_instances(s.instance_vbo, b.first);
            glDrawElementsInstanced(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
            ++stats.draw_calls;
            stats.shadow_triangles += g.shadow_triangles * long(b.count);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // --- the world ------------------------------------------------------------------------------
    bool ok = s.scene.ensure(sw, sh, samples, false);
    if (!ok && samples > 0) {
        samples = 0;
        s.scene.ensure(sw, sh, 0, false);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.scene.fbo);
    glViewport(0, 0, sw, sh);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(env.fog_colour.x, env.fog_colour.y, env.fog_colour.z, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);

    // Sky.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(s.sky.id);
    set_mat4(s.sky, "u_inv_view_proj", glm::inverse(view_proj));
    set_vec3(s.sky, "u_sky_top", env.sky_top);
    set_vec3(s.sky, "u_sky_horizon", env.sky_horizon);
    set_vec3(s.sky, "u_fog_colour", env.fog_colour);
    set_vec3(s.sky, "u_to_sun", to_sun);
    set_vec3(s.sky, "u_sun_colour", env.sun_colour * env.sun_intensity);
    glBindVertexArray(s.sky_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.draw_calls;
    stats.triangles += 1;

    // Meshes.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    auto lin = [](Vec3 c) { return glm::pow(glm::max(c, Vec3(0.f)), Vec3(2.2f)); };
    // The nearest lamps matter most; eight are enough for a farmyard.
    std::vector<const PointLight*> lamps;
    for (const PointLight& l : frame.lights)
        if (l.intensity > 0.f && l.range > 0.f) lamps.push_back(&l);
    std::sort(lamps.begin(), lamps.end(), [&](const PointLight* a, const PointLight* b) {
        return glm::length(a->position - cam.position) < glm::length(b->position - cam.position);
    });
    if (lamps.size() > 8) lamps.resize(8);
    std::array<Vec4, 8> lpr{};
    std::array<Vec3, 8> lc{};
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        lpr[i] = Vec4(lamps[i]->position, lamps[i]->range);
        lc[i] = lin(lamps[i]->colour) * lamps[i]->intensity;
    }
    // The frame's uniforms go to both mesh programs.
    for (Program* program : {&s.mesh, &s.mesh_parts}) {
        Program& mp = *program;
        glUseProgram(mp.id);
        set_mat4(mp, "u_view_proj", view_proj);
        set_vec3(mp, "u_camera_pos", cam.position);
        set_vec3(mp, "u_to_sun", to_sun);
        set_vec3(mp, "u_sun_colour", env.sun_colour * env.sun_intensity);
        set_vec3(mp, "u_ambient_sky", lin(env.ambient_sky) * env.ambient_intensity * 2.f);
        set_vec3(mp, "u_ambient_ground", lin(env.ambient_ground) * env.ambient_intensity * 2.f);
        set_vec3(mp, "u_fog_colour", env.fog_colour);
        glUniform2f(mp.loc("u_fog_range"), env.fog_start, std::max(env.fog_end, env.fog_start + 0.01f));
        glUniform1i(mp.loc("u_shadows"), shadows ? 1 : 0);
        glUniform1i(mp.loc("u_shadow_map"), 1);
        if (program == &s.mesh_parts) glUniform1i(mp.loc("u_part_matrices"), 2);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? s.shadow_tex : 0);
        glActiveTexture(GL_TEXTURE0);
        set_mat4(mp, "u_light_view_proj", light_vp);
        glUniform1f(mp.loc("u_shadow_texel"), shadows ? 1.f / float(s.shadow_size) : 0.f);
        glUniform1i(mp.loc("u_shadow_taps"), std::clamp(q.shadow_taps, 1, 16));
        glUniform1f(mp.loc("u_shadow_strength"), std::clamp(env.shadow_strength, 0.f, 1.f));
        set_vec3(mp, "u_shadow_centre", shadow_centre);
        glUniform1f(mp.loc("u_shadow_radius"), shadow_radius);
        glUniform1i(mp.loc("u_light_count"), int(lamps.size()));
        glUniform4fv(mp.loc("u_light_pos_range"), 8, glm::value_ptr(lpr[0]));
        glUniform3fv(mp.loc("u_light_colour"), 8, glm::value_ptr(lc[0]));
    }

    auto draw_batch = [&](const Batch& b) {
        Program& mp = use_for(s.mesh, s.mesh_parts, b);
        const Material& m = *b.mat;
        if (m.double_sided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        set_vec4(mp, "u_material_colour", m.colour);
        glUniform1i(mp.loc("u_flat"), m.flat_shading ? 1 : 0);
        glUniform1i(mp.loc("u_unlit"), m.unlit ? 1 : 0);
        glUniform1f(mp.loc("u_emission"), m.emission);
        glUniform1f(mp.loc("u_specular"), m.specular);
        glUniform1f(mp.loc("u_shininess"), m.shininess);
        glUniform1f(mp.loc("u_rim"), m.rim);
        glUniform1i(mp.loc("u_shadows"), shadows && m.receive_shadows ? 1 : 0);
        const GpuMesh& g = s.meshes[b.mesh - 1];
        glBindVertexArray(g.vao);
        point_instances(s.instance_vbo, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
        ++stats.draw_calls;
        ++stats.mesh_batches;
        stats.triangles += long(g.index_count / 3) * long(b.count);
    };
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    for (const Batch& b : batches)
        if (!b.mat->transparent) draw_batch(b);
    std::vector<const Batch*> clear_batches;
    for (const Batch& b : batches)
        if (b.mat->transparent) clear_batches.push_back(&b);
    std::sort(clear_batches.begin(), clear_batches.end(),
              [](const Batch* a, const Batch* b) { return a->distance > b->distance; });
    if (!clear_batches.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Batch* b : clear_batches) draw_batch(*b);
        glDepthMask(GL_TRUE);
    }

    // World quads: sprites, texts and particles, back to front.
    {
        Vec3 right = cam.rotation * kRight, up = cam.rotation * kUp;
        struct Item {
            float distance;
            GLuint texture;
            std::size_t first, count;  // quads in `s.quads`
            bool on_top = false;
        };
        std::vector<Item> items;
        s.quads.clear();
        for (const SpriteDraw& d : frame.sprites) {
            const Sprite* sp = assets.sprite(d.sprite);
            if (!sp) continue;
            Vec3 rx = d.billboard ? right : d.rotation * kRight;
            Vec3 ry = d.billboard ? up : d.rotation * kUp;
            Vec3 o = d.position - rx * d.size.x * d.pivot.x - ry * d.size.y * d.pivot.y;
            std::size_t first = s.quads.size() / 4;
            push_quad(s.quads, {o, o + rx * d.size.x, o + rx * d.size.x + ry * d.size.y, o + ry * d.size.y},
                      sp->uv0, sp->uv1, d.tint, Vec4(0.f));
            items.push_back({glm::length(d.position - cam.position), s.texture_of(sp->texture), first, 1, d.on_top});
        }
        std::vector<GlyphQuad> glyphs;
        for (const TextDraw& t : frame.texts) {
            const Font* f = assets.font(t.font);
            if (!f || t.text.empty()) continue;
            Vec3 rx = t.billboard ? right : t.rotation * kRight;
            Vec3 ry = t.billboard ? up : t.rotation * kUp;
            // Lay out at the atlas size and scale to world units.
            float px = f->base_size();
            float k = t.size / px;
            auto lines = f->wrap(t.text, px, 0.f);
            float lh = f->line_height(px);
            std::size_t first = s.quads.size() / 4;
            float ow = t.outline > 0.f ? std::min(0.45f, t.outline * px * 0.5f / f->spread()) : 0.f;
            for (std::size_t li = 0; li < lines.size(); ++li) {
                glyphs.clear();
                float w = f->layout_line(lines[li], px, glyphs);
                float x0 = t.align == HAlign::Left ? 0.f : t.align == HAlign::Centre ? -w * 0.5f : -w;
                float y0 = -float(li) * lh + (float(lines.size()) - 1.f) * lh * 0.5f -
                           (f->ascent(px) + f->descent(px)) * 0.5f;
                for (const GlyphQuad& g : glyphs) {
                    auto at = [&](float x, float y) {
                        return t.position + rx * ((x0 + x) * k) + ry * ((y0 + y) * k);
                    };
                    push_quad(
                        s.quads,
                        {at(g.lo.x, g.lo.y), at(g.hi.x, g.lo.y), at(g.hi.x, g.hi.y), at(g.lo.x, g.hi.y)},
                        g.uv0, g.uv1, t.colour, Vec4(1.f, 0.f, ow, 0.f), t.outline_colour);
                }
            }
            std::size_t count = s.quads.size() / 4 - first;
            if (count)
                items.push_back({glm::length(t.position - cam.position),
                                 s.texture_of(assets.font_texture(t.font)), first, count, t.on_top});
        }
        for (const Particle& p : frame.particles) {
            float a = glm::radians(p.rotation);
            Vec3 bx = p.flat ? kRight : right, by = p.flat ? kForward : up;
            Vec3 rx = bx * std::cos(a) + by * std::sin(a);
            Vec3 ry = by * std::cos(a) - bx * std::sin(a);
            float h = p.size * 0.5f;
            Vec3 c = p.position;
            std::size_t first = s.quads.size() / 4;
            push_quad(s.quads,
                      {c - rx * h - ry * h, c + rx * h - ry * h, c + rx * h + ry * h, c - rx * h + ry * h},
                      Vec2(0.f), Vec2(1.f), p.colour,
                      Vec4(particle_mode(p.shape), 0.f, 0.f, p.additive ? 1.f : 0.f));
            // Particles are shaped in the shader and read no texture: they join any run.
            items.push_back({glm::length(c - cam.position), 0, first, 1});
        }
        if (!items.empty()) {
            // Labels drawn over the scene come last; within each group, back to front.
            std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
                if (a.on_top != b.on_top) return b.on_top;
                return a.distance > b.distance;
            });
            // Reorder quads into drawing order so consecutive items of one texture share a call.
            std::vector<QuadVertex> sorted;
            sorted.reserve(s.quads.size());
            struct Run {
                GLuint texture;
                std::size_t first, count;
                bool on_top;
            };
            std::vector<Run> runs;
            for (const Item& it : items) {
                std::size_t at = sorted.size() / 4;
                sorted.insert(sorted.end(), s.quads.begin() + long(it.first * 4),
                              s.quads.begin() + long((it.first + it.count) * 4));
                if (!runs.empty() && runs.back().on_top == it.on_top &&
                    (runs.back().texture == it.texture || !it.texture || !runs.back().texture)) {
                    runs.back().count += it.count;
                    if (!runs.back().texture) runs.back().texture = it.texture;
                } else {
                    runs.push_back({it.texture, at, it.count, it.on_top});
                }
            }
            s.quads.swap(sorted);
            s.upload_quads();
            glUseProgram(s.quad.id);
            set_mat4(s.quad, "u_matrix", view_proj);
            glUniform1i(s.quad.loc("u_texture"), 0);
            glUniform1i(s.quad.loc("u_fog_on"), 1);
            glUniform1i(s.quad.loc("u_mask_pass"), 0);
            set_vec3(s.quad, "u_camera_pos", cam.position);
            set_vec3(s.quad, "u_fog_colour", env.fog_colour);
            glUniform2f(s.quad.loc("u_fog_range"), env.fog_start,
                        std::max(env.fog_end, env.fog_start + 0.01f));
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(s.quad_vao);
            bool over = false;
            for (const Run& r : runs) {
                if (r.on_top != over) {
                    over = r.on_top;
                    if (over) glDisable(GL_DEPTH_TEST); else glEnable(GL_DEPTH_TEST);
                    glUniform1i(s.quad.loc("u_fog_on"), over ? 0 : 1);
                }
                glBindTexture(GL_TEXTURE_2D, r.texture ? r.texture : s.white);
                glDrawElements(GL_TRIANGLES, GLsizei(r.count * 6), GL_UNSIGNED_INT, (void*)(r.first * 6 * 4));
                ++stats.draw_calls;
                stats.triangles += long(r.count * 2);
            }
            if (over) {
                glEnable(GL_DEPTH_TEST);
                glUniform1i(s.quad.loc("u_fog_on"), 1);
            }
            glDepthMask(GL_TRUE);
        }
    }

    // --- resolve and scale onto the output ------------------------------------------------------
    GLuint src = s.scene.fbo;
    if (samples > 0) {
        s.resolve.ensure(sw, sh, 0, false, false);  // colour alone: the blit reads nothing else
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.scene.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolve.fbo);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        src = s.resolve.fbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output);
    if (output == 0 && !s.gles) {
        GLenum back = GL_BACK;
        glDrawBuffers(1, &back);
    }
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      (sw == width && sh == height) ? GL_NEAREST : GL_LINEAR);
}

void Renderer::draw_interface(const RenderAssets& assets, const RenderFrame& frame, int width, int height,
                              unsigned output, RenderStats& stats) {
    State& s = *s_;
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearStencil(0);
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
    if (!frame.ui.empty()) {
        struct Run {
            GLuint texture;
            int mask_level;
            int mask_op;  // 0 draw, 2 draw outside the mask, 1 begin, -1 end
            std::size_t first, count;
        };
        std::vector<Run> runs;
        s.quads.clear();
        std::vector<GlyphQuad> glyphs;
        const Sprite* white_patch = assets.sprite(assets.find_sprite(kWhiteSprite));
        int open_masks = 0;
        auto add_run = [&](GLuint tex, int level, int op, std::size_t first) {
            std::size_t count = s.quads.size() / 4 - first;
            if (!count) return;
            if (!runs.empty() && (op == 0 || op == 2) && runs.back().mask_op == op && runs.back().texture == tex &&
                runs.back().mask_level == level)
                runs.back().count += count;
            else
                runs.push_back({tex, level, op, first, count});
        };
        for (const UiItem& it : frame.ui) {
            std::size_t first = s.quads.size() / 4;
            Vec2 centre = it.position + it.size * 0.5f;
            float ca = std::cos(glm::radians(it.rotation)), sa = std::sin(glm::radians(it.rotation));
            auto pt = [&](float x, float y) {
                Vec2 d = Vec2(x, y) - centre;
                if (it.rotation != 0.f) d = Vec2(d.x * ca - d.y * sa, d.x * sa + d.y * ca);
                return Vec3(centre + d, 0.f);
            };
            // A rectangle of the screen with its uv rectangle, clipped at the fill line.
            float clip_x = it.position.x + it.size.x * std::clamp(it.fill, 0.f, 1.f);
            auto rect = [&](Vec2 lo, Vec2 hi, Vec2 uv_lo, Vec2 uv_hi, Vec4 colour, Vec4 params,
                            Vec4 outline) {
                // uv_lo pairs with the screen's top-left corner (x lo, y hi), uv_hi with (x hi, y lo).
                if (lo.x >= clip_x || hi.x <= lo.x || hi.y <= lo.y) return;
                if (hi.x > clip_x) {
                    float t = (clip_x - lo.x) / (hi.x - lo.x);
                    uv_hi.x = uv_lo.x + (uv_hi.x - uv_lo.x) * t;
                    hi.x = clip_x;
                }
                push_quad(s.quads, {pt(lo.x, lo.y), pt(hi.x, lo.y), pt(hi.x, hi.y), pt(lo.x, hi.y)}, uv_lo,
                          uv_hi, colour, params, outline);
            };
            int op = it.kind == UiItem::Kind::MaskBegin ? 1 : it.kind == UiItem::Kind::MaskEnd ? -1 : 0;
            if (it.kind == UiItem::Kind::Text) {
                const Font* f = assets.font(it.font);
                if (!f || it.text.empty()) continue;
                float size = it.font_size;
                auto lines = f->wrap(it.text, size, it.wrap ? it.size.x : 0.f);
                float lh = f->line_height(size);
                float block = lh * float(lines.size() - 1) + f->ascent(size) - f->descent(size);
                float top;  // baseline of the first line
                if (it.valign == VAlign::Top)
                    top = it.position.y + it.size.y - f->ascent(size);
                else if (it.valign == VAlign::Bottom)
                    top = it.position.y + block - f->ascent(size);
                else
                    top = it.position.y + (it.size.y + block) * 0.5f - f->ascent(size);
                float k = size / f->base_size();
                float ow = it.outline > 0.f ? std::min(0.45f, it.outline / k * 0.5f / f->spread()) : 0.f;
                auto emit = [&](Vec2 offset, Vec4 colour, Vec4 outline, float soft) {
                    for (std::size_t li = 0; li < lines.size(); ++li) {
                        glyphs.clear();
                        float w = f->layout_line(lines[li], size, glyphs);
                        float x0 = it.align == HAlign::Left     ? it.position.x
                                   : it.align == HAlign::Centre ? it.position.x + (it.size.x - w) * 0.5f
                                                                : it.position.x + it.size.x - w;
                        // Whole pixels for the pen keep small text sharp.
                        Vec2 pen = glm::floor(Vec2(x0, top - float(li) * lh) + 0.5f) + offset;
                        for (const GlyphQuad& g : glyphs)
                            push_quad(
                                s.quads,
                                {pt(pen.x + g.lo.x, pen.y + g.lo.y), pt(pen.x + g.hi.x, pen.y + g.lo.y),
                                 pt(pen.x + g.hi.x, pen.y + g.hi.y), pt(pen.x + g.lo.x, pen.y + g.hi.y)},
                                g.uv0, g.uv1, colour, Vec4(1.f, soft, ow, 0.f), outline);
                    }
                };
                if (it.shadow_colour.w > 0.f)
                    emit(it.shadow_offset, it.shadow_colour, it.shadow_colour, 0.06f);
                emit(Vec2(0.f), it.colour, it.outline_colour, 0.f);
                add_run(s.texture_of(assets.font_texture(it.font)), it.mask_level, 0, first);
                continue;
            }
            const Sprite* sp = assets.sprite(it.sprite);
            // A plain rectangle draws with the sheet's white patch, from the texture of the
            // pictures round it.
            const Sprite* plain = sp ? nullptr : white_patch;
            GLuint tex = sp ? s.texture_of(sp->texture) : plain ? s.texture_of(plain->texture) : s.white;
            Vec2 uv0 = sp ? sp->uv0 : plain ? plain->uv0 : Vec2(0.f);
            Vec2 uv1 = sp ? sp->uv1 : plain ? plain->uv1 : Vec2(1.f);
            Vec4 params(0.f, it.grey, 0.f, 0.f);
            if (sp && it.nine_slice && sp->size.x > 0.f && sp->size.y > 0.f) {
                // Borders: left, bottom, right, top in artwork pixels.
                Vec4 b = sp->border;
                Vec4 sb = b * it.border_scale;
                // Borders never overlap on a small rectangle: shrink them together.
                float fx = std::min(1.f, it.size.x / std::max(sb.x + sb.z, 1e-3f));
                float fy = std::min(1.f, it.size.y / std::max(sb.y + sb.w, 1e-3f));
                sb.x *= fx;
                sb.z *= fx;
                sb.y *= fy;
                sb.w *= fy;
                Vec2 du = (uv1 - uv0) / sp->size;
                float xs[4] = {it.position.x, it.position.x + sb.x, it.position.x + it.size.x - sb.z,
                               it.position.x + it.size.x};
                float ys[4] = {it.position.y, it.position.y + sb.y, it.position.y + it.size.y - sb.w,
                               it.position.y + it.size.y};
                float us[4] = {uv0.x, uv0.x + b.x * du.x, uv1.x - b.z * du.x, uv1.x};
                // v grows downwards in the texture: the screen's bottom is the artwork's bottom.
                float vs[4] = {uv1.y, uv1.y - b.y * du.y, uv0.y + b.w * du.y, uv0.y};
                for (int yi = 0; yi < 3; ++yi)
                    for (int xi = 0; xi < 3; ++xi)
                        rect(Vec2(xs[xi], ys[yi]), Vec2(xs[xi + 1], ys[yi + 1]), Vec2(us[xi], vs[yi + 1]),
                             Vec2(us[xi + 1], vs[yi]), it.colour, params, Vec4(0.f));
            } else {
                rect(it.position, it.position + it.size, uv0, uv1, it.colour, params, Vec4(0.f));
            }
            if (op == 0 && it.outside_mask) op = 2;
            int level = op == 0 || op == 2 ? it.mask_level : std::max(it.mask_level, 1);
            // While no mask is open the stencil is clear, so drawing outside a mask is drawing
            // anywhere: such a picture joins the run of its neighbours.
            if (op == 2 && open_masks == 0) op = level = 0;
            add_run(tex, level, op, first);
            if (op == 1) ++open_masks;
            if (op == -1) open_masks = std::max(0, open_masks - 1);
        }
        if (!runs.empty()) {
            s.upload_quads();
            glUseProgram(s.quad.id);
            set_mat4(s.quad, "u_matrix", glm::orthoLH_NO(0.f, float(width), 0.f, float(height), -1.f, 1.f));
            glUniform1i(s.quad.loc("u_texture"), 0);
            glUniform1i(s.quad.loc("u_fog_on"), 0);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_STENCIL_TEST);
            glBindVertexArray(s.quad_vao);
            for (const Run& r : runs) {
                if (r.mask_op == 0 || r.mask_op == 2) {
                    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                    glStencilFunc(r.mask_op == 2 ? GL_NOTEQUAL : GL_LEQUAL, r.mask_level, 0xFF);
                    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                    glUniform1i(s.quad.loc("u_mask_pass"), 0);
                } else {
                    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                    int ref = r.mask_op > 0 ? r.mask_level - 1 : r.mask_level;
                    glStencilFunc(GL_EQUAL, ref, 0xFF);
                    glStencilOp(GL_KEEP, GL_KEEP, r.mask_op > 0 ? GL_INCR : GL_DECR);
                    glUniform1i(s.quad.loc("u_mask_pass"), 1);
                }
                glBindTexture(GL_TEXTURE_2D, r.texture);
                glDrawElements(GL_TRIANGLES, GLsizei(r.count * 6), GL_UNSIGNED_INT, (void*)(r.first * 6 * 4));
                ++stats.draw_calls;
                ++stats.ui_draw_calls;
                stats.triangles += long(r.count * 2);
            }
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDisable(GL_STENCIL_TEST);
            glUniform1i(s.quad.loc("u_mask_pass"), 0);
        }
    }
}

}  // namespace engine
