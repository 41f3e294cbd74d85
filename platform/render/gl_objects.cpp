/*
 * Wraps raw GL names in small objects that create, reuse and delete them. Linking compiles two
 * shaders behind a shared header into one program, whose uniform locations are then looked up by
 * name once and kept for later calls. The offscreen target rebuilds its framebuffer and
 * renderbuffers only when asked for a different size or kind, so a caller can ask again before
 * each use at little cost.
 */
#include "platform/render/gl_objects.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {

namespace {

// Returns 0 on failure with the shader object already deleted, so the caller has nothing to clean
// up for it. The log is cut to fit 4096 bytes, and a null `error` drops it.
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

}  // namespace

// A name the program lacks is cached too, as -1, which the glUniform calls ignore without an
// error.
GLint Program::loc(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint l = glGetUniformLocation(id, name);
    locations.emplace(name, l);
    return l;
}

// Locations belong to one linked program, so they are dropped with it.
void Program::release() {
    if (id) glDeleteProgram(id);
    id = 0;
    locations.clear();
}

bool link(Program& p, const std::string& header, const char* vs, const char* fs, std::string* error) {
    GLuint v = compile(GL_VERTEX_SHADER, header + vs, error);
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, header + fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // Deleting an attached shader only marks it; the GL frees it together with the program.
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

// This and the setters below write to the program in use, so `p` must be bound with glUseProgram
// first.
void set_vec3(Program& p, const char* n, Vec3 v) {
    glUniform3fv(p.loc(n), 1, glm::value_ptr(v));
}
void set_vec4(Program& p, const char* n, Vec4 v) {
    glUniform4fv(p.loc(n), 1, glm::value_ptr(v));
}
void set_mat4(Program& p, const char* n, const Mat4& m) {
    glUniformMatrix4fv(p.loc(n), 1, GL_FALSE, glm::value_ptr(m));
}

void Target::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colour) glDeleteRenderbuffers(1, &colour);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = colour = depth = 0;
    width = height = 0;
}

bool Target::ensure(int w, int h, int s, bool with_stencil, bool with_depth) {
    // Compares the sample count asked for, not the one granted: a GL that gives four for two would
    // otherwise cause a rebuild on every call.
    if (fbo && w == width && h == height && s == samples && with_stencil == stencil && with_depth == (depth != 0))
        return true;
    release();
    width = w;
    height = h;
    samples = s;
    stencil = with_stencil;
    auto storage = [&](GLenum format) {
        if (s > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    };
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    storage(GL_RGBA8);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &actual_samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (with_depth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        storage(with_stencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, with_stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, depth);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // After a rebuild the default framebuffer is bound, while the early return above changes no
    // binding, so callers bind `fbo` themselves.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

}  // namespace engine::gl
