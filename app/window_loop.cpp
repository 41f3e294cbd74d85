#include "app/window_loop.h"

#include <SDL2/SDL_keycode.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <set>

#include "app/game_frame.h"
#include "app/scenario.h"
#include "content/art/farm_dressing.h"
#include "content/scenes.h"
#include "input/camera_move.h"
#include "input/input_detect.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/render/renderer.h"
#include "platform/services/social.h"
#include "platform/window.h"

namespace app {

namespace {

void say(const std::string& line) {
    std::fprintf(stderr, "pasturine: %s\n", line.c_str());
}

/// Without a script, the picture is taken once the opening flight has shown the farm and the
/// manager screen has slid in.
constexpr int kScreenshotFrames = 240;

/// The player closed the window while a script was playing.
struct WindowClosed {};

/// Turns the window's events into input changes for the next frame. A press and its release
/// never land in the same frame: the release waits a frame, so a quick click or tap is still
/// seen going down.
class EventPump {
  public:
    bool quit = false;

    /// The field and the camera follow the device the player last used: a finger on a touch
    /// screen, or the mouse.
    static void use_touch(Runner& runner, bool touch) {
        engine::Engine& eng = runner.engine();
        if (eng.touch_input == touch) return;
        eng.touch_input = touch;
        if (engine::Scene* scene = runner.scene()) {
            for (InputDetect* input : scene->find_all<InputDetect>()) input->isMobileInput = touch;
            for (CameraMove* move : scene->find_all<CameraMove>()) move->isMobileInput = touch;
        }
    }

    void poll(engine::Window& window) {
        std::vector<engine::InputEvent> events;
        window.poll_events(events);
        pending_.insert(pending_.end(), events.begin(), events.end());
    }

    /// Queues this frame's share of the pending events into the runner.
    void feed(Runner& runner) {
        using T = engine::InputEvent::Type;
        std::set<int> pressed, touched;
        while (!pending_.empty()) {
            const engine::InputEvent e = pending_.front();
            if (e.type == T::MouseUp && pressed.count(e.button)) break;
            if (e.type == T::TouchUp && fingers_.count(e.finger) && touched.count(fingers_[e.finger])) break;
            pending_.pop_front();
            switch (e.type) {
                case T::MouseMove:
                    runner.queue([p = e.position](engine::InputState& in) { in.mouse_move(p); });
                    break;
                case T::MouseDown:
                case T::MouseUp: {
                    auto b = static_cast<engine::MouseButton>(e.button);
                    bool down = e.type == T::MouseDown;
                    if (down) use_touch(runner, false);
                    if (down) pressed.insert(e.button);
                    runner.queue([b, down, p = e.position](engine::InputState& in) {
                        in.mouse_move(p);
                        if (down)
                            in.mouse_press(b);
                        else
                            in.mouse_release(b);
                    });
                    break;
                }
                case T::Scroll:
                    runner.queue([s = e.scroll](engine::InputState& in) { in.mouse_scroll(s); });
                    break;
                case T::TouchDown: {
                    use_touch(runner, true);
                    int id = finger_id(e.finger);
                    touched.insert(id);
                    runner.queue([id, p = e.position](engine::InputState& in) { in.touch_down(id, p); });
                    break;
                }
                case T::TouchMove:
                    if (fingers_.count(e.finger))
                        runner.queue([id = fingers_[e.finger], p = e.position](engine::InputState& in) {
                            in.touch_move(id, p);
                        });
                    break;
                case T::TouchUp:
                    if (fingers_.count(e.finger)) {
                        int id = fingers_[e.finger];
                        fingers_.erase(e.finger);
                        runner.queue([id, p = e.position](engine::InputState& in) {
                            in.touch_move(id, p);
                            in.touch_up(id);
                        });
                    }
                    break;
                case T::KeyDown:
                    if (e.key == SDLK_ESCAPE && !e.repeat) escape(runner);
                    break;
                case T::Resize: {
                    engine::Engine& eng = runner.engine();
                    eng.screen_width = std::max(1, int(e.size.x));
                    eng.screen_height = std::max(1, int(e.size.y));
                    break;
                }
                case T::Hidden:
                case T::Shown:
                    // The game stands still while something else covers its window.
                    if (engine::SocialService* social = runner.engine().social) social->game_shown(e.type == T::Shown);
                    break;
                case T::Quit:
                    quit = true;
                    break;
                default:
                    break;
            }
        }
    }

    /// Drops whatever the player did (a script is playing).
    void discard() {
        for (const auto& e : pending_)
            if (e.type == engine::InputEvent::Type::Quit) quit = true;
        pending_.clear();
    }

  private:
    // Esc: the game hears it, and the pause screen answers it.
    void escape(Runner& runner) {
        runner.queue([](engine::InputState& in) { in.key_escape(); });
    }

    // Fingers get small ids, reused once lifted, as the game's input expects.
    int finger_id(long finger) {
        if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
        int id = 0;
        for (bool used = true; used; ++id) {
            used = false;
            for (const auto& [f, i] : fingers_) used = used || i == id;
            if (!used) break;
        }
        fingers_[finger] = id;
        return id;
    }

    std::deque<engine::InputEvent> pending_;
    std::map<long, int> fingers_;
};

/// Draws the running scene.
class Painter {
  public:
    Painter(GameWindow& window, const Options& options, Runner& runner)
        : window_(&window), options_(&options), runner_(&runner) {}

    engine::RenderFrame frame() {
        engine::Engine& e = runner_->engine();
        engine::Scene* scene = runner_->scene();
        // The level in use: the command line's, else the one the game chose (its saved setting,
        // or the player's choice on the pause screen).
        window_->renderer->set_quality(engine::quality_preset(e.quality));
        if (!scene) return {};
        return game_frame(*scene, e.screen_width, e.screen_height);
    }

    void draw_to_window() {
        engine::Engine& e = runner_->engine();
        window_->renderer->render(art::game_assets_so_far(), frame(), e.screen_width, e.screen_height);
        art::release_drawn_art();
        window_->window->present();
    }

    /// Saves the current frame: in a window, the very pixels drawn into it; offscreen, a picture
    /// of the screen size.
    bool picture(const std::string& file, std::string& error) {
        engine::Engine& e = runner_->engine();
        engine::Bitmap image;
        // An offscreen surface of the picture's size is drawn and read like a window: a buffer of
        // its own would cost as much memory again as the picture.
        const bool surface_fits = window_->window->drawable_width() == e.screen_width &&
                                  window_->window->drawable_height() == e.screen_height;
        if (window_->window->is_offscreen() && !surface_fits) {
            window_->renderer->render_to_image(art::game_assets_so_far(), frame(), e.screen_width, e.screen_height,
                                               image);
        } else {
            window_->renderer->render(art::game_assets_so_far(), frame(), e.screen_width, e.screen_height);
            image = window_->renderer->read_window_pixels(e.screen_width, e.screen_height);
        }
        art::release_drawn_art();
        if (!engine::write_png(image, file, &error)) {
            if (error.empty()) error = "cannot write " + file;
            return false;
        }
        return true;
    }

  private:
    GameWindow* window_;
    const Options* options_;
    Runner* runner_;
};

}  // namespace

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

int run_game_window(GameWindow& gw, const Options& o, const std::vector<ScenarioLine>* script, Runner& runner) {
    engine::Engine& e = runner.engine();
    if (!art::game_assets_error().empty()) say("texts will not be drawn: " + art::game_assets_error());
    Painter painter(gw, o, runner);

    if (o.screenshot) {
        // Offscreen: the picture has the size asked for, whatever the surface is.
        e.screen_width = o.width;
        e.screen_height = o.height;
        int status = 0;
        std::string waited;
        if (o.starts_on_loading_screen() && !wait_for_scene(runner, content::kGameScene, "game", waited)) {
            say(waited);
            return 3;
        }
        if (script)
            status = play_scenario(runner, *script, *o.script, o.touch,
                                   [&painter](const std::string& file, std::string& why) {
                                       return painter.picture(file, why);
                                   });
        else
            for (int i = 0; i < kScreenshotFrames; ++i) runner.frame();
        std::string error;
        if (!painter.picture(*o.screenshot, error)) {
            say(error);
            return status ? status : 1;
        }
        return status;
    }

    e.screen_width = gw.window->drawable_width();
    e.screen_height = gw.window->drawable_height();
    EventPump pump;

    if (script) {
        // The script plays the game; the window shows it and can still be closed.
        runner.after_frame = [&] {
            painter.draw_to_window();
            pump.poll(*gw.window);
            pump.discard();
            if (pump.quit) throw WindowClosed{};
        };
        try {
            std::string waited;
            if (o.starts_on_loading_screen() && !wait_for_scene(runner, content::kGameScene, "game", waited)) {
                say(waited);
                return 3;
            }
            return play_scenario(runner, *script, *o.script, o.touch,
                                 [&painter](const std::string& file, std::string& why) {
                                     return painter.picture(file, why);
                                 });
        } catch (const WindowClosed&) {
            return 0;
        }
    }

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!pump.quit) {
        pump.poll(*gw.window);
        pump.feed(runner);
        if (pump.quit) break;
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        runner.frame(dt);
        painter.draw_to_window();
    }
    return 0;
}

}  // namespace app
