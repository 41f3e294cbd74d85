#include "app/window_loop.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/event_pump.h"
#include "app/painter.h"
#include "app/scenario.h"
#include "content/art/farm_dressing.h"
#include "content/scenes.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/renderer.h"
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

/// A recording watched in a window plays at the pace it was recorded at: each frame waits until
/// its recorded time has come. Other scripts play as fast as the window draws.
std::function<void(float)> recorded_pace(const std::vector<ScenarioLine>& script) {
    if (script.empty() || script.front().command != "recording") return {};
    using clock = std::chrono::steady_clock;
    return [due = clock::now()](float dt) mutable {
        due += std::chrono::duration_cast<clock::duration>(std::chrono::duration<float>(dt));
        // Far behind (a slow software renderer), the pace starts again from now.
        if (clock::now() - due > std::chrono::seconds(1)) due = clock::now();
        std::this_thread::sleep_until(due);
    };
}

}  // namespace

int run_game_window(GameWindow& gw, const Options& o, const std::vector<ScenarioLine>* script, Runner& runner) {
    engine::Engine& e = runner.engine();
    if (!art::game_assets_error().empty()) say("texts will not be drawn: " + art::game_assets_error());
    Painter painter(gw, runner);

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
            return play_scenario(
                runner, *script, *o.script, o.touch,
                [&painter](const std::string& file, std::string& why) { return painter.picture(file, why); },
                recorded_pace(*script));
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
