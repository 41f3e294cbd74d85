// The game in a browser: the page's canvas is the window, the page's storage keeps the saved game,
// and the browser calls one frame at a time.
//
// The program sets the game up as the desktop's does (app/session.h) and returns from `main`; the
// run stays alive on the heap, and the browser calls `frame` before each repaint of the page
// (requestAnimationFrame). Nothing blocks: a frame takes the page's events that arrived since the
// last one, advances the game by the real time since then (the engine caps a long pause, a hidden
// tab say, as on the desktop), draws and returns.
//
// The page starts the program with its arguments (the desktop's command line, a subset of which
// makes sense here: --seed, --quality, --pref, --touch, --size) and may define
// `Module.onFirstFrame`, which is called once the first frame has been drawn (the page then
// takes its own loading view away), and `Module.onFarmShown`, called once the farm has taken over
// from the loading screen. A page that starts the program before all of the game has come gives
// `Module.stillArriving`, the share of the rest that has arrived: the game scene's load waits for
// it and its bar counts it.
//
// The session is recorded from its first frame as the desktop's window records it (app/recording.h),
// into the page's memory only: /recording/session.pst, and with `--record FILE` into FILE as well.
// The page offers the first for download on its error view ("Save a report"), and the second
// with a button of its own; nothing is sent anywhere.
//
// Tests play scenario scripts through `pasturine_play_script` (exported to the page): the same
// runner the desktop's --script uses, through the same input path, synchronously, between two of
// the browser's frames. Pictures a script takes are handed to the page (platform/web/picture_web.cpp).

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/event_pump.h"
#include "app/painter.h"
#include "app/recording.h"
#include "app/scenario.h"
#include "app/session.h"
#include "app/snapshot.h"
#include "app/window_loop.h"
#include "content/art/farm_dressing.h"
#include "content/game_pack.h"
#include "content/scenes.h"
#include "content/sounds/sounds.h"
#include "platform/audio/web_audio.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/render/renderer.h"
#include "platform/web/files_web.h"
#include "platform/web/prefs_web.h"
#include "platform/window.h"

namespace {

void say(const std::string& line) { std::fprintf(stderr, "pasturine: %s\n", line.c_str()); }

/// The in-memory folder the saved game lives in while the page is open (its files are kept in the
/// page's storage as well, see platform/web/files_web.h).
constexpr const char* kDataFolder = "/data";
/// Where the session's recording streams: in memory, beside (not in) the kept data folder, so
/// that the page's storage is not written every frame.
constexpr const char* kRecordingFolder = "/recording";

/// Everything the running game owns; made once and never destroyed (the page ends the program).
struct WebGame {
    app::Options options;
    std::unique_ptr<app::GameWindow> window;
    std::unique_ptr<app::Session> session;
    std::unique_ptr<app::Painter> painter;
    app::EventPump pump;
    app::Recording recording;
    double last_ms = 0.0;
    bool first_frame_told = false;
    bool stopped = false;  // an internal error ended the game; the page shows it
    std::string result;    // what the last played script returned (kept for the page to read)
    long touch_frame = 0;  // the frame that took the latest finger press into the game
};

WebGame* game = nullptr;

EM_JS(void, tell_page_first_frame, (), {
    if (typeof Module.onFirstFrame === 'function') Module.onFirstFrame();
});

EM_JS(void, tell_page_farm_shown, (), {
    if (typeof Module.onFarmShown === 'function') Module.onFarmShown();
});

/// Tells the page once when the farm has taken over from the loading screen.
void tell_page_when_farm_shown(const app::Runner& runner) {
    static bool told = false;
    if (told || !runner.scene() || runner.scenes().current_index() != content::kGameScene) return;
    told = true;
    tell_page_farm_shown();
}

EM_JS(void, tell_page_stopped, (const char* message), {
    var text = UTF8ToString(message);
    if (typeof Module.onGameStopped === 'function') Module.onGameStopped(text);
});

/// The share (0 to 1) of what the page still downloads after the program's start; 1 when the page
/// downloaded everything first.
EM_JS(float, page_share_arrived, (), {
    return typeof Module.stillArriving === 'function' ? Module.stillArriving() : 1;
});

/// Whether the page asks for the developer log in the browser's console (?log in its address).
EM_JS(int, page_wants_log, (), { return Module.developerLog ? 1 : 0; });

/// Whether the page is still downloading the pack (the page puts it in place when it has come,
/// on this call).
EM_JS(int, page_pack_still_coming, (), {
    return typeof Module.packStillComing === 'function' && Module.packStillComing() ? 1 : 0;
});

/// How many milliseconds the page expects the pack still to take.
EM_JS(double, page_pack_ms_left, (), {
    return typeof Module.packMsLeft === 'function' ? Module.packMsLeft() : 0;
});

/// Whether the page started the program before all of the game had arrived.
EM_JS(int, page_still_downloading, (), { return typeof Module.stillArriving === 'function' ? 1 : 0; });

void stop_game(const std::string& why) {
    game->stopped = true;
    game->recording.note_error(why);
    game->recording.close();
    emscripten_cancel_main_loop();
    say("the game stopped on an internal error: " + why);
    tell_page_stopped(why.c_str());
}

void frame() {
    if (!game || game->stopped) return;
    app::Runner& runner = game->session->runner();
    try {
        game->pump.poll(*game->window->window);
        const long touches = game->pump.touches_fed();
        game->pump.feed(runner);
        if (game->pump.touches_fed() != touches) game->touch_frame = runner.frames() + 1;
        const double now = emscripten_get_now();
        const float dt = game->last_ms > 0.0 ? static_cast<float>((now - game->last_ms) / 1000.0)
                                             : app::Runner::kFixedFrame;
        game->last_ms = now;
        runner.frame(dt);
        game->painter->draw_to_window();
    } catch (const std::exception& ex) {
        stop_game(ex.what());
        return;
    }
    if (!game->first_frame_told) {
        game->first_frame_told = true;
        tell_page_first_frame();
    }
    tell_page_when_farm_shown(runner);
}

/// The script's outcome and the state it left, as the page reads it.
std::string script_result(int status, const app::Runner& runner) {
    nlohmann::json out;
    out["status"] = status;
    out["frames"] = runner.frames();
    if (const engine::Scene* scene = runner.scene()) out["snapshot"] = app::snapshot(*scene);
    return out.dump();
}

/// Streams the session into the page's memory (see the top of this file); a file that cannot be
/// made is told once and the game plays on.
void start_recording(engine::Engine& e) {
    std::error_code ec;
    std::filesystem::create_directories(kRecordingFolder, ec);
    std::string why;
    const app::Options& o = game->options;
    if (!game->recording.add_file(std::filesystem::path(kRecordingFolder) / "session.pst", why)) say(why);
    if (o.record && !game->recording.add_file(*o.record, why)) say(why);
    if (game->recording.files() == 0) return;
    game->recording.begin(app::start_of(e, o.seed));
    game->session->runner().recording = &game->recording;
}

}  // namespace

extern "C" {

/// Plays a scenario script (its text) against the running game, by touch when `touch` is not 0,
/// and returns JSON: {"status": 0 passed / 1 an expectation failed / 2 not playable, "frames",
/// "snapshot", "message" when it could not start}. The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* pasturine_play_script(const char* text, int touch) {
    if (!game || !game->session) return "{\"status\":2,\"message\":\"the game has not started\"}";
    std::string error;
    auto lines = app::parse_scenario(text ? text : "", error);
    app::Runner& runner = game->session->runner();
    if (!lines) {
        nlohmann::json out{{"status", 2}, {"message", error}};
        game->result = out.dump();
        return game->result.c_str();
    }
    int status = 0;
    try {
        // As on the desktop, a script counts its time from when the farm is on show. A script
        // runs its frames in one go, so nothing arrives meanwhile: the page is to wait until all
        // of the game has come (its `allArrived`).
        const auto& arrived = content::still_arriving();
        if (arrived && arrived() < 1.f) {
            nlohmann::json out{{"status", 3}, {"message", "the game is still downloading"}};
            game->result = out.dump();
            return game->result.c_str();
        }
        if (runner.scene() && runner.scenes().current_index() == content::kLoadingScene &&
            !app::wait_for_scene(runner, content::kGameScene, "game", error)) {
            nlohmann::json out{{"status", 3}, {"message", error}};
            game->result = out.dump();
            return game->result.c_str();
        }
        app::Painter& painter = *game->painter;
        status = app::play_scenario(runner, *lines, "page script", touch != 0,
                                    [&painter](const std::string& file, std::string& why) {
                                        return painter.picture(file, why);
                                    });
    } catch (const std::exception& ex) {
        nlohmann::json out{{"status", 3}, {"message", ex.what()}};
        game->result = out.dump();
        return game->result.c_str();
    }
    // What the player did meanwhile is not for the game that the script left behind; the next
    // frame's time starts now.
    game->pump.discard();
    game->last_ms = emscripten_get_now();
    game->result = script_result(status, runner);
    return game->result.c_str();
}

/// The frames the game has run, and the one that took the latest finger press into the game (and
/// drew what it did): the page's benchmark compares the two around a tap.
EMSCRIPTEN_KEEPALIVE long pasturine_frames() { return game && game->session ? game->session->runner().frames() : 0; }
EMSCRIPTEN_KEEPALIVE long pasturine_touch_frame() { return game ? game->touch_frame : 0; }

}  // extern "C"

namespace {

/// Opens the window, the saved game's folder and the sound, and starts the game's frames; the
/// exit status when it cannot (having said why).
int start_game() {
    std::string error;
    const app::Options& o = game->options;
    game->window = app::open_game_window(o, error);
    if (!game->window) {
        say(error);
        return 2;
    }
    if (!art::game_assets_error().empty()) say("texts will not be drawn: " + art::game_assets_error());

    // The saved game's files come back from the page's storage before anything reads the folder.
    const std::filesystem::path folder = o.data_dir ? std::filesystem::path(*o.data_dir) : std::filesystem::path(kDataFolder);
    engine::web::keep_files_in_storage(folder);
    auto folders = engine::prepare_data_folders(folder);
    if (!folders.ok()) {
        say(folders.error);
        return 1;
    }

    std::unique_ptr<engine::AudioDevice> sound =
        app::open_sound([](std::string& why) { return engine::WebAudio::open(why); });
    engine::LocalSocial::Clipboard clipboard = [w = game->window->window.get()](const std::string& text,
                                                                                std::string& why) {
        return w->set_clipboard_text(text, why);
    };
    game->session = std::make_unique<app::Session>(o, engine::open_web_preference_store(), folders.folders.data,
                                                   std::move(clipboard), std::move(sound));
    engine::Engine& e = game->session->engine();
    e.screen_width = game->window->window->drawable_width();
    e.screen_height = game->window->window->drawable_height();
    game->painter = std::make_unique<app::Painter>(*game->window, game->session->runner());
    start_recording(e);

    // The browser calls `frame` before each repaint; `main` returns and the run lives on.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}

/// Runs before each repaint until the page has put the pack in place, then starts the game.
/// Meanwhile the sounds are made, the shortest first, one a frame, as long as each is expected to
/// be done before the pack has come (judged by the time the ones made so far took): the game
/// scene's load then finds them made, and a phone's CPU has nothing else to do while the pack
/// downloads. A sound expected to outlast the download is left to the load.
void wait_for_pack() {
    static std::vector<engine::ClipRef> clips;
    static std::size_t made = 0;
    static double ms_per_second = 0.0;  // of sound, as measured here
    if (!page_pack_still_coming()) {
        emscripten_cancel_main_loop();
        if (start_game() != 0) tell_page_stopped("the game could not start");
        return;
    }
    if (clips.empty()) {
        clips = content::game_sounds().all();
        std::stable_sort(clips.begin(), clips.end(), [](const engine::ClipRef& a, const engine::ClipRef& b) {
            return a->seconds() < b->seconds();
        });
    }
    if (made >= clips.size() || clips[made]->seconds() * ms_per_second > page_pack_ms_left()) return;
    static double seconds_made = 0.0, ms_spent = 0.0;
    const double start = emscripten_get_now();
    clips[made]->samples();
    ms_spent += emscripten_get_now() - start;
    seconds_made += clips[made++]->seconds();
    if (seconds_made > 0.0) ms_per_second = ms_spent / seconds_made;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = app::parse_options(argc, argv, error);
    if (!parsed) {
        say(error);
        return 2;
    }
    if (parsed->headless || parsed->screenshot || parsed->script) {
        say("the browser plays in its page only: --headless, --screenshot and --script are the desktop's");
        return 2;
    }
    if (page_wants_log()) engine::Log::instance().set_echo(true);
    // The game scene's load waits for what the page still downloads, and its bar counts it.
    if (page_still_downloading()) content::set_still_arriving([] { return page_share_arrived(); });

    game = new WebGame;
    game->options = *parsed;
    // The recording names the seed, the clock's or not.
    game->options.seed = app::run_seed(game->options);
    game->options.seed_given = true;

    // A phone downloads the pack after the program: its sounds are made meanwhile.
    if (page_pack_still_coming()) {
        emscripten_set_main_loop(wait_for_pack, 0, false);
        return 0;
    }
    return start_game();
}

