// A page that proves the browser's window and renderer: it opens the web window, makes the
// renderer, registers a box, a material and a sprite in code, and draws them with an interface
// rectangle every animation frame. What it has seen (frames, the drawing size, the input events
// by kind, the last touch) is published to the page as `window.renderPage` for the browser test
// (web/test-render-page.mjs) to read.

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/assets.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/window.h"

namespace {

// Running totals since the page started: count() raises them and frame_step() publishes them, so a
// reader compares two readings to see what one action caused. The fields that start at -1 mean
// that no such event has come yet.
struct Counts {
    int frames = 0;
    int touch_down = 0, touch_move = 0, touch_up = 0;
    int mouse_down = 0, mouse_up = 0, mouse_move = 0, scroll = 0;
    int key_down = 0, escape = 0, resize = 0, hidden = 0, shown = 0;
    long last_finger = -1;
    int last_button = -1;
    float last_scroll = 0.f;
    engine::Vec2 last_touch{-1.f};
};

// Gathers all that a frame needs, because the main loop's callback takes no arguments and reaches
// its state through the global pointer below.
struct Page {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    engine::RenderAssets assets;
    engine::MeshId box = 0;
    engine::MaterialId paint = 0;
    engine::SpriteId badge = 0;
    Counts counts;
    std::vector<engine::InputEvent> events;
    engine::RenderStats stats;
};

// Set once in main() and never deleted: frame_step() still uses it after main() has returned.
Page* page = nullptr;

// Replaces the whole object, so a reader finds `error` alone and none of the counters.
EM_JS(void, publish_error, (const char* text), { window.renderPage = {error : UTF8ToString(text)}; });

// The address `v` counts bytes while HEAP32 is indexed in 32-bit integers, hence the shift by two:
// address 1024 is index 256. The names are matched by position alone, so they must keep the order
// of `values` in frame_step(), and `n` must not exceed their number.
EM_JS(void, publish, (const int* v, int n, const char* renderer), {
    const names = [
        "frames",    "width",     "height",      "touchDown",  "touchMove",  "touchUp",
        "mouseDown", "mouseUp",   "mouseMove",   "scroll",     "keyDown",    "escape",
        "resize",    "hidden",    "shown",       "lastFinger", "lastTouchX", "lastTouchY",
        "drawCalls", "meshDraws", "uiDrawCalls", "lastButton", "lastScroll"
    ];
    const state = {renderer : UTF8ToString(renderer)};
    for (let i = 0; i < n; ++i) state[names[i]] = HEAP32[(v >> 2) + i];
    window.renderPage = state;
});

void count(const engine::InputEvent& e, Counts& c) {
    using T = engine::InputEvent::Type;
    switch (e.type) {
        case T::TouchDown:
            ++c.touch_down;
            break;
        case T::TouchMove:
            ++c.touch_move;
            break;
        case T::TouchUp:
            ++c.touch_up;
            break;
        case T::MouseDown:
            ++c.mouse_down;
            c.last_button = e.button;
            break;
        case T::MouseUp:
            ++c.mouse_up;
            break;
        case T::MouseMove:
            ++c.mouse_move;
            break;
        case T::Scroll:
            ++c.scroll;
            c.last_scroll = e.scroll;
            break;
        case T::KeyDown:
            ++c.key_down;
            // Escape is counted twice, here and among all the keys.
            if (e.key == 27) ++c.escape;
            break;
        case T::Resize:
            ++c.resize;
            break;
        case T::Hidden:
            ++c.hidden;
            break;
        case T::Shown:
            ++c.shown;
            break;
        default:
            break;
    }
    // A lifted finger updates these too, so the place where a touch ended stays readable
    // afterwards.
    if (e.type == T::TouchDown || e.type == T::TouchMove || e.type == T::TouchUp) {
        c.last_finger = e.finger;
        c.last_touch = e.position;
    }
}

// Motion follows the count of frames drawn, not a clock, so the same count and size give the same
// picture. At 60 frames t is 1 and the box has turned by 45.
engine::RenderFrame build_frame(const Page& p, int width, int height) {
    engine::RenderFrame frame;
    float t = float(p.counts.frames) / 60.f;
    frame.camera.position = {0.f, 2.5f, -5.f};
    frame.camera.rotation = engine::look_rotation(engine::Vec3(0.f, 0.5f, 0.f) - frame.camera.position);
    frame.camera.fov_y = 50.f;

    engine::MeshDraw ground;
    ground.mesh = p.box;
    ground.material = p.paint;
    // The ground reuses the box's mesh, flattened. Its centre lies half its 0.1 thickness below
    // zero, as the box's lies half of 1.2 above, so that a unit cube centred on its origin would
    // rest on the ground.
    ground.model = engine::place({0.f, -0.05f, 0.f}, engine::Vec3(0.f), {8.f, 0.1f, 8.f});
    ground.tint = {0.45f, 0.7f, 0.35f, 1.f};
    frame.meshes.push_back(ground);
    engine::MeshDraw box;
    box.mesh = p.box;
    box.material = p.paint;
    box.model = engine::place({0.f, 0.6f, 0.f}, {0.f, t * 45.f, 0.f}, engine::Vec3(1.2f));
    frame.meshes.push_back(box);

    // A bar along the top that turns from red to blue once a touch has been seen, and the sprite.
    engine::UiItem bar;
    // Heights count upwards from the bottom edge: in a drawing 600 high the bar runs from 552 to
    // 600.
    bar.position = {0.f, float(height) - float(height) * 0.08f};
    bar.size = {float(width), float(height) * 0.08f};
    bar.colour =
        p.counts.touch_down > 0 ? engine::Vec4(0.2f, 0.4f, 0.9f, 1.f) : engine::Vec4(0.85f, 0.25f, 0.2f, 1.f);
    frame.ui.push_back(bar);
    engine::UiItem badge;
    // Sized by the shorter side so that it fits either orientation: at 800 by 600 it is 150 wide
    // and starts at x = 325, which centres it.
    float side = float(std::min(width, height)) * 0.25f;
    badge.sprite = p.badge;
    badge.position = {float(width) * 0.5f - side * 0.5f, float(height) * 0.12f};
    badge.size = {side, side};
    badge.rotation = t * 30.f;
    frame.ui.push_back(badge);
    return frame;
}

void frame_step() {
    Page& p = *page;
    // Emptied before polling, so that an event of the last frame can't be counted again.
    p.events.clear();
    p.window->poll_events(p.events);
    for (const engine::InputEvent& e : p.events) count(e, p.counts);
    int w = p.window->drawable_width(), h = p.window->drawable_height();
    p.stats = p.renderer->render(p.assets, build_frame(p, w, h), w, h);
    p.window->present();
    // Raised after drawing: the first frame is built with a count of 0 and published as 1.
    ++p.counts.frames;

    const Counts& c = p.counts;
    // Everything travels as an integer: touch positions lose their fraction, and the scroll is
    // sent in hundredths, so 0.25 arrives as 25.
    const int values[] = {c.frames,
                          w,
                          h,
                          c.touch_down,
                          c.touch_move,
                          c.touch_up,
                          c.mouse_down,
                          c.mouse_up,
                          c.mouse_move,
                          c.scroll,
                          c.key_down,
                          c.escape,
                          c.resize,
                          c.hidden,
                          c.shown,
                          int(c.last_finger),
                          int(c.last_touch.x),
                          int(c.last_touch.y),
                          p.stats.draw_calls,
                          p.stats.mesh_draws,
                          p.stats.ui_draw_calls,
                          c.last_button,
                          int(std::lround(c.last_scroll * 100.f))};
    // Asked for on the first frame only and kept, since the text is published again with every
    // frame.
    static const std::string described = p.renderer->describe();
    publish(values, int(sizeof values / sizeof values[0]), described.c_str());
}

engine::Bitmap badge_picture() {
    // A checked disc: its edge shows the sprite's filtering and blending.
    const int n = 64;
    engine::Bitmap image(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measured from the pixel's centre, so the offsets run evenly from -31.5 to 31.5 and
            // the disc is symmetric.
            float dx = float(x) + 0.5f - n * 0.5f, dy = float(y) + 0.5f - n * 0.5f;
            // The limit is the squared radius, 64 * 64 / 4 = 1024, or 32 pixels, so the disc
            // touches all four sides.
            bool inside = dx * dx + dy * dy < float(n * n) * 0.25f;
            // Whole-number division makes squares of 8 pixels: x = 7, y = 0 gives 0 and is light,
            // x = 8 gives 1 and is dark.
            bool light = ((x / 8) + (y / 8)) % 2 == 0;
            image.set(
                x, y,
                inside ? (light ? engine::Vec4(1.f, 0.85f, 0.2f, 1.f) : engine::Vec4(0.95f, 0.5f, 0.1f, 1.f))
                       : engine::Vec4(0.f));
        }
    return image;
}

}  // namespace

int main() {
    page = new Page();
    std::string error;
    page->window = engine::Window::open(engine::WindowOptions{}, &error);
    // Tried only with a window open, so the single test below catches either failure and `error`
    // tells of the step that failed.
    if (page->window) page->renderer = engine::Renderer::create(&error);
    if (!page->renderer) {
        std::fprintf(stderr, "render page: %s\n", error.c_str());
        publish_error(error.c_str());
        return 1;
    }
    engine::MeshData box;
    engine::add_box(box, engine::Mat4(1.f), engine::Vec3(1.f), engine::Vec4(1.f));
    page->box = page->assets.add_mesh("box", std::move(box));
    engine::Material paint;
    paint.colour = {0.9f, 0.75f, 0.55f, 1.f};
    paint.rim = 0.3f;
    page->paint = page->assets.add_material("paint", paint);
    page->badge = page->assets.add_image_sprite("badge", badge_picture());
    std::printf("render page: %s, %dx%d\n", page->renderer->describe().c_str(),
                page->window->drawable_width(), page->window->drawable_height());
    // Comes last because the callback uses the window, the renderer and the assets unchecked. A
    // rate of 0 follows the browser's animation frames; the second 0 lets this call return, and
    // the callbacks go on after main() ends.
    emscripten_set_main_loop(frame_step, 0, 0);
    return 0;
}
