// The game's window: an SDL2 window with an OpenGL context, and the pump that turns the
// platform's events into a plain list the frame loop hands to the input state.
//
// Only SDL is used here, so the engine library stays free of GL; the renderer loads the GL
// functions itself once the context is current. The window asks for OpenGL 3.3 core and falls
// back to OpenGL ES 3.0 (the feature set the shaders keep to, so the game ports to phones).
//
// Without a display the window refuses to open and says so in `error`; `--headless` or
// `--screenshot` (which renders offscreen through SDL's offscreen video driver) still work.
//
// The browser build has its own implementation of this interface (platform/web/window_web.cpp):
// a WebGL2 context on the page's canvas, whose drawing buffer follows the canvas's size at the
// device's pixel ratio, and the page's events in the same InputEvents; its clipboard is the browser's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

struct SDL_Window;

namespace engine {

/// How to open the window.
struct WindowOptions {
    std::string title = "Pasturine";  ///< caption of the window
    int width = 1280;                 ///< size in screen points (pixels on a plain display)
    int height = 720;                 ///< size in screen points
    bool resizable = true;            ///< the player may resize it
    int min_width = 0;                ///< the window refuses to shrink below this (0: no limit)
    int min_height = 0;
    bool vsync = true;                ///< wait for the display's refresh when presenting
    bool high_dpi = true;             ///< ask for a drawable at the display's full pixel density
    /// Renders without a display (SDL's offscreen video driver with EGL); nothing is shown.
    bool offscreen = false;
    /// Asks for OpenGL ES 3.0 first, as a phone would run (desktop GL 3.3 core is the fallback).
    bool prefer_gles = false;
};

/// The key code of Esc in InputEvent::key (SDL's, which the browser's window uses too).
inline constexpr int kKeyEscape = 27;

/// One event of the platform, already in the game's screen pixels (origin bottom-left, y up,
/// drawable pixels: on a high-density display a point is several pixels).
struct InputEvent {
    enum class Type {
        MouseMove,  ///< `position`
        MouseDown,  ///< `button`, `position`
        MouseUp,    ///< `button`, `position`
        Scroll,     ///< `scroll` (positive away from the player)
        TouchDown,  ///< `finger`, `position`
        TouchMove,  ///< `finger`, `position`
        TouchUp,    ///< `finger`, `position`
        KeyDown,    ///< `key` (SDL key code, which the browser's window uses too), `repeat`
        KeyUp,      ///< `key`
        Resize,     ///< `size`: the new drawable size
        Hidden,     ///< the window was minimised, lost the focus or the app went to the background
        Shown,      ///< the window was restored, got the focus back or the app came to the front
        Quit,       ///< the player closed the window
    };
    Type type = Type::MouseMove;
    Vec2 position{0.f};   ///< pointer position, pixels
    int button = 0;       ///< 0 primary, 1 secondary, 2 middle
    float scroll = 0.f;   ///< wheel steps
    long finger = 0;      ///< id of the finger while it touches
    int key = 0;          ///< SDL key code
    bool repeat = false;  ///< a key held down repeating
    Vec2 size{0.f};       ///< drawable size in pixels after a resize
};

class Window {
  public:
    /// Opens the window and makes its GL context current. Returns null and fills `error` with one
    /// line for the person running the game when that is impossible (no display, no GL).
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drains the platform's event queue into `out` (appended, in arrival order).
    void poll_events(std::vector<InputEvent>& out);
    /// Shows the frame drawn since the last call.
    void present();

    /// The drawable size in pixels (what the renderer draws into).
    int drawable_width() const;
    int drawable_height() const;
    /// Whether the context is OpenGL ES rather than desktop OpenGL.
    bool is_gles() const { return gles_; }
    /// Whether the window is offscreen (no display).
    bool is_offscreen() const { return offscreen_; }
    /// The SDL video driver in use ("x11", "wayland", "offscreen"); "webgl2" in the browser.
    const std::string& video_driver() const { return driver_; }

    SDL_Window* sdl_window() const { return window_; }  ///< null in the browser

    /// Puts `text` (UTF-8) on the system clipboard. False, with the reason in `error`, when the
    /// platform refuses (an offscreen window has no clipboard).
    bool set_clipboard_text(const std::string& text, std::string& error) const;

  private:
    Window() = default;
    Vec2 to_pixels(float x, float y) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool offscreen_ = false;
    std::string driver_;
};

}  // namespace engine
