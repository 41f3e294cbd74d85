/*
 * Opens an SDL window with a GL context and turns SDL's events into the engine's own InputEvent
 * records. Opening goes from a display check through video start-up to a context attempt for each
 * of two GL flavours, and a failure at any step yields null plus a message. Afterwards the frame
 * loop drains events, draws and presents, with pointer positions scaled and flipped into drawable
 * pixels on the way. The handles stored on success are what the later calls use, and the
 * destructor releases them in reverse order.
 */
#include "platform/window.h"

#include <algorithm>

#include <SDL2/SDL.h>

#include <cstdlib>

// The header declares the constant as a plain 27 without including SDL, so this stops the build if
// the two values ever differ.
static_assert(engine::kKeyEscape == SDLK_ESCAPE, "InputEvent::key carries SDL key codes");

namespace engine {

namespace {

// Reads only the environment and connects to nothing. A variable that is set but empty counts as
// no display.
bool has_display() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// These attributes are process-wide and SDL reads them when a window is created, so this must run
// before SDL_CreateWindow. The reset clears what an earlier attempt with the other flavour left
// behind.
void set_context_attributes(bool gles) {
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The interface's masks draw into the stencil of the window's own framebuffer.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
    auto fail = [&](std::string line) -> std::unique_ptr<Window> {
        if (error) *error = std::move(line);
        return nullptr;
    };
    // Checked before SDL is touched, so this exit has nothing to undo.
    if (!options.offscreen && !has_display())
        return fail(
            "no display to open a window on; run with --headless, or --screenshot FILE to render offscreen");

    // The offscreen driver renders through EGL into a buffer of its own; no display needed.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches and the mouse stay apart: the game picks one of them (--touch).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("cannot start the video system: ") + SDL_GetError() +
                    (options.offscreen ? "" : "; run with --headless or --screenshot FILE"));

    // Created only once the video subsystem has started: from here every early return destroys
    // `win`, whose destructor makes the matching quit call. The constructor is private, which
    // rules out std::make_unique.
    std::unique_ptr<Window> win(new Window());
    // SDL returns null when no driver is active, and a std::string must not be assigned from null.
    win->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    win->offscreen_ = options.offscreen;
    // SDL can still settle on a driver that shows nothing, for instance when its environment
    // setting names one, so the driver actually chosen is tested too.
    if (!options.offscreen && (win->driver_ == "offscreen" || win->driver_ == "dummy"))
        return fail(
            "no display to open a window on; run with --headless, or --screenshot FILE to render offscreen");

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.high_dpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;

    // Desktop GL 3.3 core first; GLES 3.0 where that is all there is (phones, some drivers).
    for (bool gles : {options.prefer_gles, !options.prefer_gles}) {
        set_context_attributes(gles);
        win->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
        // A failed window does not end the search; the other flavour gets its turn.
        if (!win->window_) continue;
        win->context_ = SDL_GL_CreateContext(win->window_);
        if (win->context_) {
            win->gles_ = gles;
            break;
        }
        // The window was created with this flavour's attributes, so it is discarded and the next
        // attempt makes a new one. Clearing the pointer keeps the destructor from destroying it
        // twice.
        SDL_DestroyWindow(win->window_);
        win->window_ = nullptr;
    }
    // Reached when both flavours failed; the SDL text describes the most recent error.
    if (!win->context_)
        return fail(std::string("cannot create an OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError());
    // The swap interval set below applies to the current context, so this has to come first.
    SDL_GL_MakeCurrent(win->window_, win->context_);
    // SDL rejects a minimum of zero, so a side without a limit becomes 1: a request of 800 by 0 is
    // passed on as 800 by 1.
    if (options.min_width > 0 || options.min_height > 0)
        SDL_SetWindowMinimumSize(win->window_, std::max(options.min_width, 1), std::max(options.min_height, 1));
    // Adaptive vsync where the driver has it, else plain vsync.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    return win;
}

// The context goes before its window and both before the subsystem. The null checks cover an
// opening that stopped halfway.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::drawable_width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawable_height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// For a 1280x720 window with a 2560x1440 drawable both scales are 2, so the point (100, 50)
// becomes (200, 1440 - 100) = (200, 1340).
Vec2 Window::to_pixels(float x, float y) const {
    // SDL reports the pointer in window points, top-left origin; the game wants drawable pixels
    // with the origin at the bottom-left.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // A window reporting zero size falls back to a scale of 1 instead of dividing by zero.
    float sx = ww > 0 ? float(drawable_width()) / float(ww) : 1.f;
    float sy = wh > 0 ? float(drawable_height()) / float(wh) : 1.f;
    return {x * sx, float(drawable_height()) - y * sy};
}

void Window::poll_events(std::vector<InputEvent>& out) {
    SDL_Event e;
    // Inside the switch, `break` leads to the push at the bottom, while `continue` drops the event
    // and fetches the next one.
    while (SDL_PollEvent(&e)) {
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                ev.type = InputEvent::Type::Quit;
                break;
            case SDL_WINDOWEVENT:
                // Hidden means out of sight: a window that only loses the focus is still watched,
                // and its game goes on.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    ev.type = InputEvent::Type::Hidden;
                    break;
                }
                if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    ev.type = InputEvent::Type::Shown;
                    break;
                }
                // SDL sends this for every size change, whether made by the user or by a call, so
                // its separate RESIZED event is ignored to avoid reporting one change twice.
                if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) continue;
                ev.type = InputEvent::Type::Resize;
                // Queried from the window because the event's own numbers are in points, not
                // pixels.
                ev.size = {float(drawable_width()), float(drawable_height())};
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                ev.type = InputEvent::Type::Hidden;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                ev.type = InputEvent::Type::Shown;
                break;
            case SDL_MOUSEMOTION:
                // Mouse events that SDL synthesises from touches carry this id; dropping them
                // keeps a touch from arriving twice.
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                ev.type = InputEvent::Type::MouseMove;
                ev.position = to_pixels(float(e.motion.x), float(e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) continue;
                // SDL numbers the middle button 2 and the right one 3, so they are mapped
                // explicitly; extra side buttons give -1 and are dropped.
                int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                        : e.button.button == SDL_BUTTON_RIGHT  ? 1
                        : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                               : -1;
                if (b < 0) continue;
                ev.type =
                    e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
                ev.button = b;
                ev.position = to_pixels(float(e.button.x), float(e.button.y));
                break;
            }
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) continue;
                ev.type = InputEvent::Type::Scroll;
                // With a flipped direction SDL reports the opposite sign, so -0.5 becomes 0.5
                // here.
                ev.scroll = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                // Fingers skip to_pixels because their coordinates run from 0 to 1: on a 2560x1440
                // drawable (0.25, 0.25) becomes (640, 1080).
                ev.type = e.type == SDL_FINGERDOWN     ? InputEvent::Type::TouchDown
                          : e.type == SDL_FINGERMOTION ? InputEvent::Type::TouchMove
                                                       : InputEvent::Type::TouchUp;
                ev.finger = long(e.tfinger.fingerId);
                // Finger positions are normalised to the window, top-left origin.
                ev.position = {e.tfinger.x * float(drawable_width()),
                               (1.f - e.tfinger.y) * float(drawable_height())};
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                // This is the layout-dependent key code, not the physical scancode.
                ev.key = int(e.key.keysym.sym);
                ev.repeat = e.key.repeat != 0;
                break;
            default:
                continue;
        }
        // Fields that the event's type does not use keep their defaults.
        out.push_back(ev);
    }
}

void Window::present() {
    SDL_GL_SwapWindow(window_);
}

// `error` is written only on failure. The text is passed as a C string, so it ends at the first
// zero byte.
bool Window::set_clipboard_text(const std::string& text, std::string& error) const {
    if (offscreen_) {
        error = "an offscreen run has no clipboard";
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
