// The browser's engine::Window: a WebGL2 context on the page's canvas, and the page's events
// (html5.h) turned into the same InputEvents the desktop's SDL window makes.
//
// The browser hands events to callbacks between frames; they wait in the window's queue until
// the frame loop drains it. A page has one canvas, "#canvas", and so at most one window.
// The canvas's drawing buffer follows its size on the page at the device's pixel density: each
// drain, and each pointer event before its place is measured, compares the two and, when they
// differ, resizes the buffer and reports a Resize.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/window.h"

namespace engine {

namespace {

// The browser's clipboard takes text only from a page served securely (or from this machine), and
// answers later; the text is handed over and the answer is only logged.
EM_JS(int, js_write_clipboard, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
        console.warn("pasturine: the clipboard refused the text: " + e);
    });
    return 1;
});

constexpr const char* kCanvas = "#canvas";
/// SDL's key codes, which InputEvent::key carries: ASCII for the keys that type a character
/// (letters lower case), and these for the rest the game reads.
constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyReturn = 13;

struct Page {
    bool open = false;
    std::vector<InputEvent> queue;
    int width = 0;  ///< the drawing buffer, device pixels
    int height = 0;
    double css_width = 1.0;  ///< the canvas on the page, CSS pixels
    double css_height = 1.0;
};

Page page;

/// A point in the canvas's CSS pixels (top-left origin) in the game's screen pixels (drawing
/// buffer pixels, bottom-left origin).
Vec2 to_pixels(double x, double y) {
    double sx = page.css_width > 0 ? page.width / page.css_width : 1.0;
    double sy = page.css_height > 0 ? page.height / page.css_height : 1.0;
    return {float(x * sx), float(page.height - y * sy)};
}

/// Sets the drawing buffer to the canvas's page size times the pixel ratio. True when it changed.
bool follow_page_size() {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    page.css_width = w;
    page.css_height = h;
    double ratio = emscripten_get_device_pixel_ratio();
    int pw = std::max(1, int(std::lround(w * ratio)));
    int ph = std::max(1, int(std::lround(h * ratio)));
    if (pw == page.width && ph == page.height) return false;
    emscripten_set_canvas_element_size(kCanvas, pw, ph);
    page.width = pw;
    page.height = ph;
    return true;
}

/// Follows the page's size before anything is measured against it: a Resize is queued ahead of
/// the events in the new size.
void sync_size() {
    if (!follow_page_size()) return;
    InputEvent ev;
    ev.type = InputEvent::Type::Resize;
    ev.size = {float(page.width), float(page.height)};
    page.queue.push_back(ev);
}

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void*) {
    InputEvent::Type kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? InputEvent::Type::TouchDown
                            : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? InputEvent::Type::TouchMove
                                                                 : InputEvent::Type::TouchUp;  // end, cancel
    sync_size();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        InputEvent ev;
        ev.type = kind;
        ev.finger = t.identifier;
        ev.position = to_pixels(double(t.targetX), double(t.targetY));
        page.queue.push_back(ev);
    }
    // Handled: the page neither scrolls nor zooms under the fingers, and the browser makes no
    // mouse events of its own from the touches (touches and the mouse stay apart, as on the
    // desktop).
    return EM_TRUE;
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void*) {
    sync_size();
    InputEvent ev;
    ev.position = to_pixels(double(e->targetX), double(e->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        ev.type = InputEvent::Type::MouseMove;
    } else {
        // The page numbers the buttons primary, middle, secondary; the game primary, secondary, middle.
        int b = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
        if (b < 0) return EM_FALSE;
        ev.type =
            type == EMSCRIPTEN_EVENT_MOUSEDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
        ev.button = b;
    }
    page.queue.push_back(ev);
    return type == EMSCRIPTEN_EVENT_MOUSEMOVE ? EM_FALSE : EM_TRUE;
}

EM_BOOL on_wheel(int, const EmscriptenWheelEvent* e, void*) {
    // One step is a notch of a wheel: the browser reports it as about 100 pixels, or 3 lines.
    double steps = e->deltaMode == DOM_DELTA_PIXEL  ? e->deltaY / 100.0
                   : e->deltaMode == DOM_DELTA_LINE ? e->deltaY / 3.0
                                                    : e->deltaY;
    if (steps == 0.0) return EM_TRUE;
    InputEvent ev;
    ev.type = InputEvent::Type::Scroll;
    // The page's delta grows towards the player; the game's scroll is positive away.
    ev.scroll = float(-steps);
    page.queue.push_back(ev);
    return EM_TRUE;
}

int key_code(const EmscriptenKeyboardEvent& e) {
    if (std::strcmp(e.key, "Escape") == 0) return kKeyEscape;
    if (std::strcmp(e.key, "Backspace") == 0) return kKeyBackspace;
    if (std::strcmp(e.key, "Tab") == 0) return kKeyTab;
    if (std::strcmp(e.key, "Enter") == 0) return kKeyReturn;
    // A key that types one ASCII character.
    if (e.key[0] != 0 && e.key[1] == 0 && (unsigned char)e.key[0] < 128) {
        char c = e.key[0];
        return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    }
    return 0;
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void*) {
    int key = key_code(*e);
    if (key == 0) return EM_FALSE;
    InputEvent ev;
    ev.type = type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    ev.key = key;
    ev.repeat = e->repeat != 0;
    page.queue.push_back(ev);
    // Esc would leave the page's full screen; the other keys keep their browser meaning.
    return key == kKeyEscape ? EM_TRUE : EM_FALSE;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    // Hidden: another tab in front, the browser minimised, the phone's app switcher or lock.
    InputEvent ev;
    ev.type = e->hidden ? InputEvent::Type::Hidden : InputEvent::Type::Shown;
    page.queue.push_back(ev);
    return EM_FALSE;
}

void listen(bool on) {
    const char* c = kCanvas;
    auto* touch = on ? on_touch : nullptr;
    auto* mouse = on ? on_mouse : nullptr;
    auto* key = on ? on_key : nullptr;
    emscripten_set_touchstart_callback(c, nullptr, EM_FALSE, touch);
    emscripten_set_touchmove_callback(c, nullptr, EM_FALSE, touch);
    emscripten_set_touchend_callback(c, nullptr, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(c, nullptr, EM_FALSE, touch);
    emscripten_set_mousedown_callback(c, nullptr, EM_FALSE, mouse);
    emscripten_set_mouseup_callback(c, nullptr, EM_FALSE, mouse);
    emscripten_set_mousemove_callback(c, nullptr, EM_FALSE, mouse);
    emscripten_set_wheel_callback(c, nullptr, EM_FALSE, on ? on_wheel : nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, key);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, on ? on_visibility : nullptr);
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
    auto fail = [&](std::string line) -> std::unique_ptr<Window> {
        if (error) *error = std::move(line);
        return nullptr;
    };
    if (page.open) return fail("the page already has the game's window");
    double w = 0, h = 0;
    if (emscripten_get_element_css_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS)
        return fail("the page has no canvas with the id \"canvas\"");

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The renderer draws the world into buffers of its own at the quality's multisampling and
    // scale, so the canvas itself needs none; the interface's masks need its stencil.
    attributes.antialias = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.alpha = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) return fail("this browser cannot draw WebGL2 on the page's canvas");
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(context);
        return fail("the page's WebGL2 context cannot be made current");
    }

    std::unique_ptr<Window> win(new Window());
    win->context_ = reinterpret_cast<void*>(context);
    win->gles_ = true;
    win->offscreen_ = false;
    win->driver_ = "webgl2";
    page = Page{};
    page.open = true;
    follow_page_size();
    listen(true);
    return win;
}

Window::~Window() {
    listen(false);
    if (context_)
        emscripten_webgl_destroy_context(reinterpret_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
    page = Page{};
}

int Window::drawable_width() const {
    return page.width;
}

int Window::drawable_height() const {
    return page.height;
}

Vec2 Window::to_pixels(float x, float y) const {
    return engine::to_pixels(double(x), double(y));
}

void Window::poll_events(std::vector<InputEvent>& out) {
    // The page's layout (a rotated phone, a resized browser window, a zoom) may have changed the
    // canvas's size since the last frame.
    sync_size();
    out.insert(out.end(), page.queue.begin(), page.queue.end());
    page.queue.clear();
}

void Window::present() {
    // The browser shows what the frame drew once the frame's callback returns.
}

bool Window::set_clipboard_text(const std::string& text, std::string& error) const {
    if (!js_write_clipboard(text.c_str())) {
        error = "this browser lets the page put no text on the clipboard";
        return false;
    }
    return true;
}

}  // namespace engine
