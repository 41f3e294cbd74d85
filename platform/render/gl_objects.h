// Small GL objects the renderer's passes share: a linked program that remembers where its
// uniforms are, uniform setters, and an offscreen target (colour with depth, stencil where asked,
// multisampled or not). Each is owned by whoever holds it and released with its GL names; a GL
// context must be current while any of them is made, used or released.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/math.h"
#include "platform/render/gl.h"

namespace engine::gl {

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;

    GLint loc(const char* name);
    void release();
};

/// Builds `p` from the two sources, each put after `header` (the version line, precision, any
/// defines). False with `error` filled when either does not compile or they do not link.
bool link(Program& p, const std::string& header, const char* vertex, const char* fragment, std::string* error);

void set_vec3(Program& p, const char* name, Vec3 v);
void set_vec4(Program& p, const char* name, Vec4 v);
void set_mat4(Program& p, const char* name, const Mat4& m);

/// A colour target with depth (and stencil where asked; none for a resolve), optionally multisampled.
struct Target {
    GLuint fbo = 0, colour = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    /// Samples the GL gave a pixel (it may give more than asked: a software GL gives four for two).
    int actual_samples = 0;
    bool stencil = false;

    void release();
    /// Makes the target this size, sample count and kind unless it already is; false when the GL
    /// cannot complete it. A target only blitted from needs no depth (`with_depth` false).
    bool ensure(int w, int h, int s, bool with_stencil, bool with_depth = true);
};

}  // namespace engine::gl
