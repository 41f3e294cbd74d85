// Draws the showcase farm: in a window (orbit with the mouse, keys 0-2 pick the quality, N
// toggles night), or offscreen into a PNG with --screenshot.
//
//   render_demo [--screenshot FILE] [--size WxH] [--quality N] [--night] [--no-ui] [--time S]
//               [--view 0-2] [--motion 0-3] [--products FILE]
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "content/art/showcase.h"
#include "content/art/sprites.h"
#include "platform/render/renderer.h"
#include "platform/window.h"

int main(int argc, char** argv) {
    std::string screenshot, window_shot;
    bool gles = false;
    int width = 1280, height = 720, quality = 2;
    art::ShowcaseOptions opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--screenshot")
            screenshot = next();
        else if (a == "--size")
            std::sscanf(next(), "%dx%d", &width, &height);
        else if (a == "--quality")
            quality = std::atoi(next());
        else if (a == "--gles")
            gles = true;
        else if (a == "--night")
            opt.night = true;
        else if (a == "--no-ui")
            opt.interface = false;
        else if (a == "--time")
            opt.time = float(std::atof(next()));
        else if (a == "--view")
            opt.view = std::atoi(next());
        else if (a == "--window-shot")
            window_shot = next();  // a few frames in the window, then its pixels
        else if (a == "--products") {
            // A sheet of the 32 product pictures: kinds across, levels down.
            engine::Bitmap sheet(8 * 136, 4 * 136, engine::rgb(90, 120, 80));
            for (int k = 0; k < 8; ++k)
                for (int l = 1; l <= 4; ++l) {
                    engine::Bitmap pic = art::paint_product(k, l, 128);
                    engine::Painter p(sheet);
                    for (int y = 0; y < 128; ++y)
                        for (int x = 0; x < 128; ++x) {
                            engine::Vec4 c = pic.at(x, y),
                                         d = sheet.at(k * 136 + 4 + x, (l - 1) * 136 + 4 + y);
                            sheet.set(k * 136 + 4 + x, (l - 1) * 136 + 4 + y,
                                      glm::mix(d, engine::Vec4(engine::Vec3(c), 1.f), c.w));
                        }
                }
            return engine::write_png(sheet, next()) ? 0 : 1;
        } else if (a == "--motion")
            opt.motion = std::atoi(next());
        else {
            std::fprintf(stderr,
                         "usage: render_demo [--screenshot FILE] [--size WxH] [--quality N] [--night] "
                         "[--no-ui] [--time S] [--view 0-2] [--motion 0-3] [--products FILE] [--gles]\n");
            return 2;
        }
    }
    engine::WindowOptions wo;
    wo.title = "Pasturine - renderer";
    wo.width = width;
    wo.height = height;
    wo.offscreen = !screenshot.empty();
    wo.prefer_gles = gles;
    std::string error;
    auto window = engine::Window::open(wo, &error);
    if (!window) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    auto renderer = engine::Renderer::create(&error);
    if (!renderer) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "render_demo: %s on %s\n", renderer->describe().c_str(),
                 window->video_driver().c_str());
    renderer->set_quality(engine::quality_preset(quality));
    opt.particle_density = engine::quality_preset(quality).particle_density;
    engine::RenderAssets assets;
    auto t0 = std::chrono::steady_clock::now();
    if (!art::register_showcase(assets, &error)) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::fprintf(stderr, "render_demo: art built in %.0f ms\n", ms);

    if (!screenshot.empty()) {
        opt.width = width;
        opt.height = height;
        engine::RenderFrame frame = art::showcase_frame(assets, opt);
        engine::Bitmap img;
        auto t1 = std::chrono::steady_clock::now();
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
    auto start = std::chrono::steady_clock::now();
    bool running = true;
    float yaw = 0.f, pitch = 0.f;
    bool dragging = false;
    int shown = 0;
    engine::Vec2 last(0.f);
    while (running) {
        events.clear();
        window->poll_events(events);
        for (const auto& e : events) {
            using T = engine::InputEvent::Type;
            if (e.type == T::Quit) running = false;
            if (e.type == T::KeyDown && e.key == SDLK_ESCAPE) running = false;
            if (e.type == T::KeyDown && e.key >= SDLK_0 && e.key <= SDLK_2)
                renderer->set_quality(engine::quality_preset(e.key - SDLK_0));
            if (e.type == T::KeyDown && e.key == SDLK_n) opt.night = !opt.night;
            if (e.type == T::MouseDown) dragging = true, last = e.position;
            if (e.type == T::MouseUp) dragging = false;
            if (e.type == T::MouseMove && dragging) {
                yaw += (e.position.x - last.x) * 0.2f;
                pitch += (e.position.y - last.y) * 0.1f;
                last = e.position;
            }
        }
        opt.time = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
        opt.width = window->drawable_width();
        opt.height = window->drawable_height();
        engine::RenderFrame frame = art::showcase_frame(assets, opt);
        engine::Vec3 target(0.f, 1.f, 2.f);
        engine::Vec3 offset = frame.camera.position - target;
        offset = engine::yaw_rotation(yaw) * (engine::angle_axis(pitch, engine::kRight) * offset);
        frame.camera.position = target + offset;
        frame.camera.rotation = engine::look_rotation(target - frame.camera.position);
        renderer->render(assets, frame, opt.width, opt.height);
        if (!window_shot.empty() && ++shown == 3) {
            engine::write_png(renderer->read_window_pixels(opt.width, opt.height), window_shot);
            running = false;
        }
        window->present();
    }
    return 0;
}
