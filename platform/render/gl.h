// The GL the renderer draws with, on both platforms.
//
// The desktop loads its functions through epoxy from an SDL2 context, which may be OpenGL 3.3
// core or OpenGL ES 3.0; what that context can do is asked at run time. The browser has WebGL2,
// which is OpenGL ES 3.0 and nothing else: emscripten's own GLES3 header declares it, and every
// answer is known in advance.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <emscripten/html5_webgl.h>
#else
#include <SDL2/SDL_video.h>
#include <epoxy/gl.h>
#endif

namespace engine::gl {

/// What the current context is.
struct ContextInfo {
    bool current = false;          ///< a context is current on this thread
    bool gles = false;             ///< OpenGL ES (or WebGL2) rather than desktop OpenGL
    int version = 0;               ///< major * 10 + minor
    bool texture_storage = false;  ///< glTexStorage2D is there
};

inline ContextInfo current_context() {
    ContextInfo info;
#ifdef __EMSCRIPTEN__
    info.current = emscripten_webgl_get_current_context() != 0;
    info.gles = true;
    info.version = 30;
    info.texture_storage = true;
#else
    // Without a current context the GL loader has nothing to ask.
    info.current = SDL_GL_GetCurrentContext() != nullptr;
    if (!info.current) return info;
    info.gles = !epoxy_is_desktop_gl();
    info.version = epoxy_gl_version();
    info.texture_storage =
        info.gles || info.version >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
#endif
    return info;
}

}  // namespace engine::gl
