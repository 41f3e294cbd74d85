// Draws the real game scene with every paddock full: in a window (the game plays on; drag to
// orbit the camera, keys 0-2 pick the quality), or offscreen into a PNG with --screenshot.
//
//   render_demo [--screenshot FILE] [--size WxH] [--quality N] [--day] [--no-ui] [--gles]
//               [--window-shot FILE] [--products FILE]
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_frame.h"
#include "app/staged_game.h"
#include "content/art/farm_dressing.h"
#include "content/art/sprites.h"
#include "platform/render/renderer.h"
#include "platform/window.h"

using namespace farm;

namespace {

/// A sheet of the 32 product pictures: kinds across, levels down.
bool write_products(const std::string& file) {
    // A cell is 136 pixels: a 128 pixel picture with a margin of 4 on each side. The sheet is thus
    // 1088 by 544.
    engine::Bitmap sheet(8 * 136, 4 * 136, engine::rgb(90, 120, 80));
    for (int k = 0; k < 8; ++k)
        for (int l = 1; l <= 4; ++l) {
            engine::Bitmap pic = art::paint_product(k, l, 128);
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x) {
                    // Levels start at 1 but rows at 0. Kind 5 at level 2 has its top left pixel at
                    // x = 5 * 136 + 4 = 684 and y = 136 + 4 = 140.
                    engine::Vec4 c = pic.at(x, y), d = sheet.at(k * 136 + 4 + x, (l - 1) * 136 + 4 + y);
                    // Blends by the picture's own alpha: 0 leaves the sheet's green and 1 replaces
                    // it, so soft edges fade into the background.
                    sheet.set(k * 136 + 4 + x, (l - 1) * 136 + 4 + y,
                              glm::mix(d, engine::Vec4(engine::Vec3(c), 1.f), c.w));
                }
        }
    return engine::write_png(sheet, file);
}

/// Turns the frame's camera about the ground point it looks at.
void orbit(engine::RenderFrame& frame, float yaw, float pitch) {
    // The frame carries no target, so one is found by following the view direction down to the
    // ground plane, y = 0.
    engine::Vec3 eye = frame.camera.position, ahead = frame.camera.rotation * engine::kForward;
    // From a height of 10 with ahead.y at -0.5 the reach is 20. A view that is nearly level or
    // points upward meets the ground very far off or not at all, so a fixed 30 stands in.
    float reach = ahead.y < -0.05f ? -eye.y / ahead.y : 30.f;
    engine::Vec3 target = eye + ahead * reach;
    // Pitch turns the offset about the fixed right axis first, then yaw turns the result. Both are
    // rotations, so the distance to the target does not change.
    engine::Vec3 offset =
        engine::yaw_rotation(yaw) * (engine::angle_axis(pitch, engine::kRight) * (eye - target));
    // The position has to be set first, because the new rotation is worked out from it.
    frame.camera.position = target + offset;
    frame.camera.rotation = engine::look_rotation(target - frame.camera.position);
}

}  // namespace

int main(int argc, char** argv) {
    std::string screenshot, window_shot;
    bool gles = false, day = false, interface = true;
    int width = 1280, height = 720, quality = 2;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the option's value and moves i past it. When none
        // follows it gives an empty string: --size then keeps the defaults, and --screenshot stays
        // in window mode.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--screenshot")
            screenshot = next();
        else if (a == "--size")
            std::sscanf(next(), "%dx%d", &width, &height);
        else if (a == "--quality")
            quality = std::atoi(next());
        else if (a == "--gles")
            gles = true;
        else if (a == "--day")
            day = true;
        else if (a == "--no-ui")
            interface = false;
        else if (a == "--window-shot")
            window_shot = next();  // a few frames in the window, then its pixels
        else if (a == "--products")
            return write_products(next()) ? 0 : 1;
        else {
            std::fprintf(
                stderr,
                "usage: render_demo [--screenshot FILE] [--size WxH] [--quality N] [--day] [--no-ui] "
                "[--gles] [--window-shot FILE] [--products FILE]\n");
            return 2;
        }
    }
    engine::WindowOptions wo;
    wo.title = "Pasturine - renderer";
    wo.width = width;
    wo.height = height;
    // A screenshot file name is what selects offscreen drawing, here and in the branches below.
    wo.offscreen = !screenshot.empty();
    wo.prefer_gles = gles;
    std::string error;
    auto window = engine::Window::open(wo, &error);
    if (!window) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    // Created after the window and therefore destroyed before it, on each way out of main.
    auto renderer = engine::Renderer::create(&error);
    if (!renderer) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "render_demo: %s on %s\n", renderer->describe().c_str(),
                 window->video_driver().c_str());
    renderer->set_quality(engine::quality_preset(quality));

    auto t0 = std::chrono::steady_clock::now();
    // Offscreen the picture has the size asked for; a window draws at its own size.
    if (screenshot.empty()) width = window->drawable_width(), height = window->drawable_height();
    app::StagedGame game(width, height, day);
    // The engine holds the quality number and the renderer the preset made from it; the number
    // keys below change both together.
    game.engine.quality = quality;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::fprintf(stderr, "render_demo: game staged in %.0f ms\n", ms);
    // Missing texts are no reason to stop: the scene is still drawn, with a warning.
    if (!art::game_assets_error().empty())
        std::fprintf(stderr, "render_demo: texts will not be drawn: %s\n", art::game_assets_error().c_str());
    const engine::RenderAssets& assets = art::game_assets();

    if (!screenshot.empty()) {
        // The game's runner is not stepped on this path, so the picture shows the scene just as it
        // was staged, from the camera's own place without any orbit.
        engine::RenderFrame frame = app::game_frame(game.scene(), width, height, interface);
        engine::Bitmap img;
        auto t1 = std::chrono::steady_clock::now();
        // The time taken covers the drawing into the image but not the PNG writing after it.
        engine::RenderStats st = renderer->render_to_image(assets, frame, width, height, img);
        double fms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
        std::fprintf(
            stderr,
            "render_demo: %d draw calls, %ld triangles (+%ld shadow), %d meshes in %d batches, %.0f ms\n",
            st.draw_calls, st.triangles, st.shadow_triangles, st.mesh_draws, st.mesh_batches, fms);
        if (!engine::write_png(img, screenshot, &error)) {
            std::fprintf(stderr, "render_demo: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    std::vector<engine::InputEvent> events;
    // Taken right before the loop, so the first step does not include the time spent on loading.
    auto last = std::chrono::steady_clock::now();
    bool running = true, dragging = false;
    float yaw = 0.f, pitch = 0.f;
    int shown = 0;
    engine::Vec2 at(0.f);
    while (running) {
        events.clear();
        window->poll_events(events);
        for (const auto& e : events) {
            using T = engine::InputEvent::Type;
            // Quitting does not cut the pass short: the current frame is still stepped, drawn and
            // presented.
            if (e.type == T::Quit) running = false;
            if (e.type == T::KeyDown && e.key == SDLK_ESCAPE) running = false;
            // The key codes of the digits follow one another, so the difference is the quality
            // number itself.
            if (e.type == T::KeyDown && e.key >= SDLK_0 && e.key <= SDLK_2) {
                game.engine.quality = e.key - SDLK_0;
                renderer->set_quality(engine::quality_preset(game.engine.quality));
            }
            // The press sets the point that moves are measured from; without it a new drag would
            // jump by the distance from where the last one ended.
            if (e.type == T::MouseDown) dragging = true, at = e.position;
            if (e.type == T::MouseUp) dragging = false;
            if (e.type == T::MouseMove && dragging) {
                // A drag of 50 pixels to the side adds 10 to yaw, and 50 pixels down adds 5 to
                // pitch.
                yaw += (e.position.x - at.x) * 0.2f;
                pitch += (e.position.y - at.y) * 0.1f;
                at = e.position;
            }
        }
        auto now = std::chrono::steady_clock::now();
        game.runner.frame(std::chrono::duration<float>(now - last).count());
        last = now;
        // Read anew in each pass, so a resized window gets a frame and an interface of its present
        // size.
        width = window->drawable_width();
        height = window->drawable_height();
        game.engine.screen_width = width;
        game.engine.screen_height = height;
        engine::RenderFrame frame = app::game_frame(game.scene(), width, height, interface);
        // The frame is built afresh in each pass, so the angles are totals since the start, not
        // steps, and the game's own camera is left alone.
        orbit(frame, yaw, pitch);
        renderer->render(assets, frame, width, height);
        // Counts only when a window shot was asked for, and takes the third frame.
        if (!window_shot.empty() && ++shown == 3) {
            // The pixels are read before presenting, since the back buffer's contents are
            // undefined after a swap.
            engine::write_png(renderer->read_window_pixels(width, height), window_shot);
            running = false;
        }
        window->present();
    }
    return 0;
}
