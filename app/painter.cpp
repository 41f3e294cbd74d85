#include "app/painter.h"

#include "app/game_frame.h"
#include "content/art/farm_dressing.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"
#include "platform/window.h"

namespace app {

GameWindow::~GameWindow() {
    renderer.reset();
    window.reset();
}

std::unique_ptr<GameWindow> open_game_window(const Options& o, std::string& error) {
    engine::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.min_width = wo.min_height = kSmallestScreenSide;
    wo.offscreen = o.screenshot.has_value();
    auto gw = std::make_unique<GameWindow>();
    gw->window = engine::Window::open(wo, &error);
    if (!gw->window) return nullptr;
    gw->renderer = engine::Renderer::create(&error);
    if (!gw->renderer) return nullptr;
    engine::log_line("renderer: " + gw->renderer->describe() + " on " + gw->window->video_driver());
    return gw;
}

engine::RenderFrame Painter::frame() {
    engine::Engine& e = runner_->engine();
    engine::Scene* scene = runner_->scene();
    // The level in use: the command line's, else the one the game chose (its saved setting,
    // or the player's choice on the pause screen).
    window_->renderer->set_quality(engine::quality_preset(e.quality));
    if (!scene) return {};
    return game_frame(*scene, e.screen_width, e.screen_height);
}

void Painter::upload_art() {
    // The CPU's copies go as soon as the GL holds the art, before a frame makes its buffers.
    window_->renderer->upload(art::game_assets_so_far());
    art::release_drawn_art();
}

void Painter::draw_to_window() {
    engine::Engine& e = runner_->engine();
    upload_art();
    window_->renderer->render(art::game_assets_so_far(), frame(), e.screen_width, e.screen_height);
    window_->window->present();
}

Painter::Painter(GameWindow& window, Runner& runner) : window_(&window), runner_(&runner) {
    runner_->look = [this](engine::Bitmap& picture) {
        picture = capture();
        return !picture.empty();
    };
}

Painter::~Painter() { runner_->look = nullptr; }

engine::Bitmap Painter::capture() {
    engine::Engine& e = runner_->engine();
    engine::Bitmap image;
    // An offscreen surface of the picture's size is drawn and read like a window: a buffer of
    // its own would cost as much memory again as the picture.
    const bool surface_fits = window_->window->drawable_width() == e.screen_width &&
                              window_->window->drawable_height() == e.screen_height;
    upload_art();
    if (window_->window->is_offscreen() && !surface_fits) {
        window_->renderer->render_to_image(art::game_assets_so_far(), frame(), e.screen_width, e.screen_height,
                                           image);
    } else {
        window_->renderer->render(art::game_assets_so_far(), frame(), e.screen_width, e.screen_height);
        image = window_->renderer->read_window_pixels(e.screen_width, e.screen_height);
    }
    return image;
}

bool Painter::picture(const std::string& file, std::string& error) {
    engine::Bitmap image = capture();
    if (!engine::write_png(image, file, &error)) {
        if (error.empty()) error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace app
