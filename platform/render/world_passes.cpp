/*
 * Renders the shadow map, the opaque world and the sky, and brings the finished colour to the
 * output. The passes talk through `FrameContext`: the shadow pass stores its map there, and the
 * mesh shading reads it to choose programs and bind the texture, so shadows have to be drawn
 * before `set_frame`. `set_frame` in turn comes before any `draw` of the frame, which the opaque
 * pass sees to. Batches are slices of one shared instance buffer, and each mesh program is picked
 * by a key of features and linked when first needed. The resolve pass then copies or scales the
 * scene target onto the output.
 */
#include "platform/render/world_passes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/shaders.inc"

namespace engine {

namespace {

// Approximates the step from display colour to linear light: 0.5 becomes about 0.218. Negative
// parts are cut to 0 first, because `pow` is undefined for them.
Vec3 linear(Vec3 c) {
    return glm::pow(glm::max(c, Vec3(0.f)), Vec3(2.2f));
}

// Points attributes 3 to 6 at the four Vec4 that open an `Instance` (offsets 0, 16, 32 and 48) and
// 7 at its tint, starting at instance `first`. That offset selects the batch, as the draw calls
// themselves pass no base instance. The mesh's vertex array must be bound beforehand, since it
// records these pointers.
void point_instances(GLuint vbo, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(Instance);
    std::size_t base = first * sizeof(Instance);
    for (int i = 0; i < 4; ++i)
        glVertexAttribPointer(GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, stride,
                              (void*)(base + sizeof(Vec4) * std::size_t(i)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, (void*)(base + offsetof(Instance, tint)));
}

/// Draws the batch's instances of its mesh (only the runs it keeps, for a mesh in chunks); returns
/// the draw calls and adds the triangles drawn to `triangles`.
int draw_instances(const FrameContext& f, const GpuMesh& g, const Batch& b, long* triangles) {
    // A negative first range marks a batch that draws its whole mesh.
    if (b.first_range < 0) {
        glDrawElementsInstanced(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
        *triangles += long(g.index_count / 3) * long(b.count);
        return 1;
    }
    for (int i = 0; i < b.range_count; ++i) {
        const IndexRange& r = f.ranges[std::size_t(b.first_range + i)];
        // GL takes the start as a byte offset into the index buffer: a range whose first index is
        // 300 starts at byte 1200. Every range is drawn for all instances of the batch.
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(r.count), GL_UNSIGNED_INT,
                                (void*)(std::size_t(r.first) * sizeof(std::uint32_t)), GLsizei(b.count));
        *triangles += long(r.count / 3) * long(b.count);
    }
    return b.range_count;
}

/// A batch of a mesh of parts draws with the program that reads the parts' matrices; the others
/// with the one that does not. Returns the program in use.
gl::Program& use_for(const GpuResources& gpu, gl::Program& plain, gl::Program& parted, const Batch& b) {
    gl::Program& p = b.part_base >= 0 ? parted : plain;
    glUseProgram(p.id);
    if (b.part_base >= 0) {
        // Mesh ids count from 1, so the table is read at id minus one.
        glUniform1i(p.loc("u_parts"), gpu.meshes[b.mesh - 1].part_count);
        glUniform1i(p.loc("u_part_base"), b.part_base);
    }
    return p;
}

}  // namespace

// --- mesh shading ---------------------------------------------------------------------------------

namespace {

// What a mesh program has built in: bits of a key, the shadow map's taps above them.
constexpr unsigned kParts = 1, kFlat = 2, kUnlit = 4, kSpecular = 8, kRim = 16, kTapsShift = 5;

// Turns a key into the text put before the shader source. Key 136 is 8 plus 4 << 5, which gives
// SPECULAR and SHADOW_TAPS 4; with no taps in the key SHADOW_TAPS stays undefined.
std::string defines_of(unsigned key) {
    std::string d;
    if (key & kParts) d += "#define PARTS 1\n";
    if (key & kFlat) d += "#define FLAT 1\n";
    if (key & kUnlit) d += "#define UNLIT 1\n";
    if (key & kSpecular) d += "#define SPECULAR 1\n";
    if (key & kRim) d += "#define RIM 1\n";
    if (unsigned taps = key >> kTapsShift) d += "#define SHADOW_TAPS " + std::to_string(taps) + "\n";
    return d;
}

}  // namespace

MeshShading::~MeshShading() {
    for (auto& [key, v] : variants_) v.program.release();
}

// Links only the plain program and the one for parts, so that a broken shader is reported at
// start. The header is kept because `variant` links the other combinations later with the same
// text.
bool MeshShading::build(const std::string& header, std::string* error) {
    header_ = header;
    for (unsigned key : {0u, kParts}) {
        Variant& v = variants_[key];
        v.ok = gl::link(v.program, header_ + defines_of(key), shaders::kMeshVertex, shaders::kMeshFragment, error);
        if (!v.ok) return false;
    }
    return true;
}

MeshShading::Variant& MeshShading::variant(unsigned key) {
    auto [it, made] = variants_.try_emplace(key);
    // Runs once for each new key, in the middle of a frame. A failed link stays in the table with
    // `ok` false, so it is not tried again on each draw, and `draw` skips its batches.
    if (made) {
        std::string error;
        it->second.ok = gl::link(it->second.program, header_ + defines_of(key), shaders::kMeshVertex,
                                 shaders::kMeshFragment, &error);
    }
    return it->second;
}

unsigned MeshShading::key_of(const FrameContext& f, const Batch& b) const {
    const Material& m = *b.mat;
    unsigned key = b.part_base >= 0 ? kParts : 0;
    if (m.flat_shading) key |= kFlat;
    // Unlit returns early: specular, rim and shadows would only split such materials over more
    // programs.
    if (m.unlit) return key | kUnlit;
    if (m.specular > 0.f) key |= kSpecular;
    if (m.rim > 0.f) key |= kRim;
    // At least one tap is stored, because zero in these bits means a program without shadows. A
    // frame with no shadow map, or a material that receives none, leaves them at zero.
    if (f.shadow_map && m.receive_shadows) key |= unsigned(std::clamp(f.quality->shadow_taps, 1, 16)) << kTapsShift;
    return key;
}

void MeshShading::set_frame(const FrameContext& f) {
    // A new number makes the uniforms of every variant stale; `draw` reloads them at a variant's
    // first use in the frame.
    ++frame_;
    const CameraView& cam = f.frame->camera;
    // The nearest lamps matter most; eight are enough for a farmyard.
    std::vector<const PointLight*> lamps;
    for (const PointLight& l : f.frame->lights)
        if (l.intensity > 0.f && l.range > 0.f) lamps.push_back(&l);
    std::sort(lamps.begin(), lamps.end(), [&](const PointLight* a, const PointLight* b) {
        return glm::length(a->position - cam.position) < glm::length(b->position - cam.position);
    });
    if (lamps.size() > 8) lamps.resize(8);
    // Cleared because all eight slots are uploaded even when fewer lamps are lit.
    lamp_places_ = {};
    lamp_colours_ = {};
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        lamp_places_[i] = Vec4(lamps[i]->position, lamps[i]->range);
        // Intensity scales the linear colour, after the conversion, so doubling it doubles the
        // light.
        lamp_colours_[i] = linear(lamps[i]->colour) * lamps[i]->intensity;
    }
    lamps_ = int(lamps.size());
    // The shadow map lives on unit 1. Unit 0 is made active again because later code, such as the
    // transparent pass, binds its textures without choosing a unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, f.shadow_map);
    glActiveTexture(GL_TEXTURE0);
}

// Uniforms belong to a program, so each variant needs its own copy of the frame's values. The
// program must be in use when this is called.
void MeshShading::set_frame_uniforms(gl::Program& mp, const FrameContext& f) {
    const Environment& env = f.frame->environment;
    gl::set_mat4(mp, "u_view_proj", f.view_proj);
    gl::set_vec3(mp, "u_camera_pos", f.frame->camera.position);
    gl::set_vec3(mp, "u_to_sun", f.to_sun);
    gl::set_vec3(mp, "u_sun_colour", env.sun_colour * env.sun_intensity);
    gl::set_vec3(mp, "u_ambient_sky", linear(env.ambient_sky) * env.ambient_intensity * 2.f);
    gl::set_vec3(mp, "u_ambient_ground", linear(env.ambient_ground) * env.ambient_intensity * 2.f);
    gl::set_vec3(mp, "u_fog_colour", env.fog_colour);
    glUniform2f(mp.loc("u_fog_range"), env.fog_start, std::max(env.fog_end, env.fog_start + 0.01f));
    glUniform1i(mp.loc("u_shadow_map"), 1);
    glUniform1i(mp.loc("u_part_matrices"), 2);
    gl::set_mat4(mp, "u_light_view_proj", f.light_view_proj);
    // The width of one shadow texel in texture coordinates, 1/2048 for a map of 2048; 0 when there
    // is no map.
    glUniform1f(mp.loc("u_shadow_texel"), f.shadow_map ? 1.f / float(f.shadow_size) : 0.f);
    glUniform1f(mp.loc("u_shadow_strength"), std::clamp(env.shadow_strength, 0.f, 1.f));
    gl::set_vec3(mp, "u_shadow_centre", f.shadow_centre);
    glUniform1f(mp.loc("u_shadow_radius"), f.shadow_radius);
    glUniform1i(mp.loc("u_light_count"), lamps_);
    // Sends the whole array from its first element, relying on the elements lying side by side.
    glUniform4fv(mp.loc("u_light_pos_range"), 8, glm::value_ptr(lamp_places_[0]));
    glUniform3fv(mp.loc("u_light_colour"), 8, glm::value_ptr(lamp_colours_[0]));
}

void MeshShading::draw(const FrameContext& f, const Batch& b) {
    Variant& v = variant(key_of(f, b));
    if (!v.ok) return;
    gl::Program& mp = v.program;
    glUseProgram(mp.id);
    // A program keeps its uniforms between draws, so the frame's values are sent once a frame and
    // only the batch's own values each time.
    if (v.frame != frame_) {
        set_frame_uniforms(mp, f);
        v.frame = frame_;
    }
    if (b.part_base >= 0) {
        glUniform1i(mp.loc("u_parts"), gpu_.meshes[b.mesh - 1].part_count);
        glUniform1i(mp.loc("u_part_base"), b.part_base);
    }
    const Material& m = *b.mat;
    // Set on every draw, since single-sided and double-sided materials may follow each other in
    // any order.
    if (m.double_sided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    gl::set_vec4(mp, "u_material_colour", m.colour);
    glUniform1f(mp.loc("u_emission"), m.emission);
    glUniform1f(mp.loc("u_specular"), m.specular);
    glUniform1f(mp.loc("u_shininess"), m.shininess);
    glUniform1f(mp.loc("u_rim"), m.rim);
    const GpuMesh& g = gpu_.meshes[b.mesh - 1];
    glBindVertexArray(g.vao);
    // Done after the vertex array is bound and for each batch anew: batches of the same mesh share
    // that array but start at different instances.
    point_instances(gpu_.instance_vbo, b.first);
    f.stats->draw_calls += draw_instances(f, g, b, &f.stats->triangles);
    ++f.stats->mesh_batches;
}

// --- shadows --------------------------------------------------------------------------------------

ShadowPass::~ShadowPass() {
    plain_.release();
    parted_.release();
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (map_) glDeleteTextures(1, &map_);
}

bool ShadowPass::build(const std::string& header, std::string* error) {
    return gl::link(plain_, header, shaders::kShadowVertex, shaders::kShadowFragment, error) &&
           gl::link(parted_, header + "#define PARTS 1\n", shaders::kShadowVertex, shaders::kShadowFragment,
                    error);
}

void ShadowPass::ensure_map(int size) {
    // The map is kept from frame to frame and rebuilt only when the quality setting asks for
    // another size.
    if (fbo_ && size_ == size) return;
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (map_) glDeleteTextures(1, &map_);
    glGenTextures(1, &map_);
    glBindTexture(GL_TEXTURE_2D, map_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // With depth comparison on, linear filtering blends the results of neighbouring comparisons
    // and so softens the edge of a shadow.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup yields 1 where the compared depth is no greater than the stored one, that is, where
    // nothing nearer to the light was drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map_, 0);
    // A depth-only target still needs a colour attachment on some ES drivers; none is bound.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    size_ = size;
}

void ShadowPass::run(FrameContext& f) {
    ensure_map(f.quality->shadow_map_size);
    // Handing the map over here is what turns shadows on in `key_of` and binds the texture in
    // `set_frame`.
    f.shadow_map = map_;
    f.shadow_size = size_;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    // The mask must be on before the clear, because `glClear` leaves depth untouched while depth
    // writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // thin parts (leaves, rails) cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep slopes, so that lit
    // surfaces do not shadow themselves in speckles.
    glPolygonOffset(1.5f, 2.f);
    for (gl::Program* p : {&plain_, &parted_}) {
        glUseProgram(p->id);
        gl::set_mat4(*p, "u_light_view_proj", f.light_view_proj);
    }
    // Relies on `parted_` being last in the loop above and so still in use; `glUniform1i` writes
    // to the current program.
    glUniform1i(parted_.loc("u_part_matrices"), 2);
    for (const Batch& b : f.shadow_batches) {
        const GpuMesh& g = gpu_.meshes[b.mesh - 1];
        // A mesh with no casting triangles costs no draw call.
        if (g.shadow_triangles == 0) continue;
        use_for(gpu_, plain_, parted_, b);
        glBindVertexArray(g.vao);
        point_instances(gpu_.instance_vbo, b.first);
        // Counted apart from the triangles of the visible scene. For a mesh of 300 indices with 60
        // casting triangles, 200 drawn triangles count as 60 * 200 / 100 = 120; multiplying first
        // keeps the whole-number division from losing the share.
        long drawn = 0;
        f.stats->draw_calls += draw_instances(f, g, b, &drawn);
        // Of what reaches the GL, the share of triangles that cast (parts may not).
        f.stats->shadow_triangles +=
            g.index_count ? g.shadow_triangles * drawn / (long(g.index_count) / 3) : 0;
    }
    // Left on, the offset would also shift the depths of the filled triangles drawn afterwards.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// --- opaque ---------------------------------------------------------------------------------------

OpaquePass::~OpaquePass() {
    sky_.release();
    if (sky_vbo_) glDeleteBuffers(1, &sky_vbo_);
    if (sky_vao_) glDeleteVertexArrays(1, &sky_vao_);
}

bool OpaquePass::build(const std::string& header, std::string* error) {
    if (!gl::link(sky_, header, shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    glGenVertexArrays(1, &sky_vao_);
    glGenBuffers(1, &sky_vbo_);
    glBindVertexArray(sky_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, sky_vbo_);
    // One triangle over the whole screen.
    const float tri[] = {-1.f, -1.f, 3.f, -1.f, -1.f, 3.f};
    glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return true;
}

void OpaquePass::draw_sky(const FrameContext& f) {
    // The sky stands at the far plane behind everything: drawn last, it shades only the pixels
    // nothing else covers.
    const Environment& env = f.frame->environment;
    glEnable(GL_DEPTH_TEST);
    // The cleared depth is the far plane itself, so a sky at that same depth passes only with
    // "less or equal"; "less" would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(sky_.id);
    gl::set_mat4(sky_, "u_inv_view_proj", glm::inverse(f.view_proj));
    gl::set_vec3(sky_, "u_sky_top", env.sky_top);
    gl::set_vec3(sky_, "u_sky_horizon", env.sky_horizon);
    gl::set_vec3(sky_, "u_fog_colour", env.fog_colour);
    gl::set_vec3(sky_, "u_to_sun", f.to_sun);
    gl::set_vec3(sky_, "u_sun_colour", env.sun_colour * env.sun_intensity);
    glBindVertexArray(sky_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++f.stats->draw_calls;
    f.stats->triangles += 1;
}

void OpaquePass::run(FrameContext& f) {
    bool ok = gpu_.scene.ensure(f.world_width, f.world_height, f.samples, false);
    // If the multisampled target cannot be made, the frame goes on without samples. Writing 0 back
    // to the context matters, as the resolve pass chooses its path by it.
    if (!ok && f.samples > 0) {
        f.samples = 0;
        gpu_.scene.ensure(f.world_width, f.world_height, 0, false);
    }
    const Vec3 fog = f.frame->environment.fog_colour;
    glBindFramebuffer(GL_FRAMEBUFFER, gpu_.scene.fbo);
    glViewport(0, 0, f.world_width, f.world_height);
    // Clears obey the write masks, so both are opened first in case an earlier pass left them
    // shut.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(fog.x, fog.y, fog.z, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);

    glEnable(GL_DEPTH_TEST);
    // Set again because the shadow pass leaves the function at GL_LESS.
    glDepthFunc(GL_LEQUAL);
    // Has to precede the draws below: it picks the lamps and binds the shadow map they use.
    shading_.set_frame(f);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    for (const Batch& b : f.batches)
        if (!b.mat->transparent) shading_.draw(f, b);
    // Also leaves the depth test on and depth writes enabled, the state from which the transparent
    // pass works.
    draw_sky(f);
}

// --- resolve and backdrop -------------------------------------------------------------------------

bool ResolvePass::resolve_onto_output(FrameContext& f) {
    // A blit out of a multisampled target cannot scale, so the direct way is open only when both
    // sizes agree.
    const bool same_size = f.world_width == f.width && f.world_height == f.height;
    // ES resolves only between equal formats, and a browser reports the refusal of its window's
    // framebuffer as an error of the page: there, only the renderer's own targets are tried.
    const bool window_on_es = gpu_.gles && f.output == 0;
    if (!same_size || window_on_es || std::find(refused_.begin(), refused_.end(), f.output) != refused_.end()) return false;
    // An output that has once accepted the blit is not checked again, which spares a `glGetError`
    // in each frame. Both lists go by framebuffer name.
    const bool known = std::find(took_.begin(), took_.end(), f.output) != took_.end();
    // Errors left from before would be taken for a refusal (a lost context keeps reporting one).
    for (int i = 0; !known && i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_.scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, f.output);
    if (f.output == 0 && !gpu_.gles) {
        GLenum back = GL_BACK;
        glDrawBuffers(1, &back);
    }
    glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // A GL may refuse to resolve into a target of another format (a window without alpha).
    if (!known) {
        if (glGetError() != GL_NO_ERROR) {
            // Remembered, so later frames go straight to the two-step way in `run`.
            refused_.push_back(f.output);
            return false;
        }
        took_.push_back(f.output);
    }
    f.copied_pixels += double(f.width) * double(f.height);
    return true;
}

// Takes one of three ways: a multisampled scene goes directly onto the output if possible,
// otherwise through the single-sampled `gpu_.resolve`; a scene without samples is blitted at once.
void ResolvePass::run(FrameContext& f) {
    const int sw = f.world_width, sh = f.world_height;
    if (f.samples > 0 && resolve_onto_output(f)) return;
    GLuint src = gpu_.scene.fbo;
    if (f.samples > 0) {
        gpu_.resolve.ensure(sw, sh, 0, false, false);  // colour alone: the blit reads nothing else
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_.scene.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gpu_.resolve.fbo);
        // Resolves at the scene's own size; any scaling is left to the second blit, which reads a
        // target without samples.
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        src = gpu_.resolve.fbo;
        f.copied_pixels += double(sw) * double(sh);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, f.output);
    if (f.output == 0 && !gpu_.gles) {
        GLenum back = GL_BACK;
        glDrawBuffers(1, &back);
    }
    // Equal sizes copy pixel for pixel; a scaled scene is smoothed.
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT,
                      (sw == f.width && sh == f.height) ? GL_NEAREST : GL_LINEAR);
    // Both steps count: a multisampled 960 by 540 scene on a 1920 by 1080 output adds 518400 and
    // then 2073600 pixels.
    f.copied_pixels += double(f.width) * double(f.height);
}

void BackdropPass::run(FrameContext& f) {
    // The interface tests no depth: the colour alone is cleared.
    glBindFramebuffer(GL_FRAMEBUFFER, f.output);
    glViewport(0, 0, f.width, f.height);
    // A colour mask left partly closed would keep the clear from reaching those channels.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(f.backdrop.x, f.backdrop.y, f.backdrop.z, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace engine
