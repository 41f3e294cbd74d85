#include "app/program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "app/autoplayer.h"
#include "app/options.h"
#include "app/runner.h"
#include "app/scenario.h"
#include "app/session.h"
#include "app/window_loop.h"
#include "content/scenes.h"
#include "platform/audio/mixer_audio.h"
#include "platform/audio/offline_mix.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs_sqlite.h"
#include "platform/services/local_analytics.h"
#include "platform/window.h"

namespace app {

namespace {

void say(const std::string& line) { std::fprintf(stderr, "pasturine: %s\n", line.c_str()); }

// Mixes everything the run played into a WAV file; a failure to write it fails the run.
int write_sound_record(const engine::Engine& engine, const std::string& file, int status) {
    const engine::NullAudio& audio = engine.null_audio();
    std::string error;
    if (!engine::write_wav(file, engine::mix_record(audio.record(), 0.0, audio.now()), engine::AudioClip::kRate,
                           error)) {
        say("cannot write the sound record: " + error);
        return status ? status : 1;
    }
    return status;
}

// Empties a test's data folder: the preference store (with its journals) and the board file.
void wipe_data_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("prefs.db", 0) == 0 || name.rfind("SavedObjects", 0) == 0 ||
            name == engine::LocalAnalytics::kFileName)
            std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace

int run_program(int argc, char** argv) {
    std::string error;
    auto parsed = parse_options(argc, argv, error);
    if (!parsed) {
        say(error);
        std::fputs(usage(), stderr);
        return 2;
    }
    const Options& o = *parsed;
    if (o.help) {
        std::fputs(usage(), stdout);
        return 0;
    }
    // The script is checked before anything else: a mistake in it leaves the saved game (and
    // the --pref values meant for it) untouched.
    std::optional<std::vector<ScenarioLine>> script;
    if (o.script) {
        script = load_scenario(*o.script, error);
        if (!script) {
            say(error);
            return 2;
        }
    }
    // The window (or the offscreen surface of --screenshot) opens next: without a display the
    // program stops before it touches the saved game.
    std::unique_ptr<GameWindow> window;
    if (!o.headless) {
        window = open_game_window(o, error);
        if (!window) {
            say(error);
            return 2;
        }
    }
    if (const char* v = std::getenv("PASTURINE_LOG"); v && *v == '1') engine::Log::instance().set_echo(true);

    engine::PreferenceStoreOptions store_options;
    // Fault injection for the crash tests: die just before the n-th commit of the store.
    if (const char* n = std::getenv("PASTURINE_KILL_BEFORE_COMMIT")) store_options.kill_before_commit = std::atoi(n);
    // ... and have the n-th attempt to commit fail once, as on a full disk.
    if (const char* n = std::getenv("PASTURINE_FAIL_COMMIT")) store_options.fail_commit = std::atoi(n);
    // Fault injection for the tests of read-only disks and files, which permission bits cannot
    // give a superuser: "folder" or "store" refuses writes there as a read-only one would.
    if (const char* what = std::getenv("PASTURINE_READ_ONLY")) {
        if (std::string(what) == "folder") engine::pretend_folders_read_only(true);
        if (std::string(what) == "store") store_options.pretend_file_read_only = true;
    }

    auto folders = engine::prepare_data_folders(o.data_dir);
    if (!folders.ok()) {
        say(folders.error);
        return 1;
    }
    // A folder that refuses writes still holds the saved farm: it is shown, and nothing is saved.
    if (!folders.read_only.empty()) {
        engine::Log::instance().warn(folders.read_only + "; this run shows the saved progress but saves nothing");
        store_options.folder_read_only = true;
    }
    if (o.fresh_data) {
        if (store_options.folder_read_only)
            engine::Log::instance().warn("--fresh-data: the data folder is read-only and is left as it is");
        else
            wipe_data_folder(folders.folders.data);
    }

    // A share goes onto the window's clipboard (a run without a window, or offscreen, has none).
    engine::LocalSocial::Clipboard clipboard;
    if (window && !o.screenshot)
        clipboard = [w = window->window.get()](const std::string& text, std::string& why) {
            return w->set_clipboard_text(text, why);
        };
    // A window plays its sound; headless runs and pictures only record what would be heard.
    std::unique_ptr<engine::AudioDevice> sound;
    if (window && !o.screenshot) sound = open_sound([](std::string& why) { return engine::MixerAudio::open(why); });
    Session session(o, engine::open_preference_store(folders.folders.data, store_options), folders.folders.data,
                    std::move(clipboard), std::move(sound));
    engine::Engine& engine = session.engine();
    Runner& runner = session.runner();
    int status = 0;
    try {
        const AutoplayPlan plan{o.autoplay.value_or(0), o.touch, o.kill_seed, o.journal};
        if (window && o.autoplay) {
            status = run_autoplay_in_window(*window, o, runner, plan);
        } else if (window) {
            status = run_game_window(*window, o, script ? &*script : nullptr, runner);
        } else {
            // A script counts its time from when the farm takes over from the loading screen,
            // unless it asks to see the loading screen itself.
            if (o.starts_on_loading_screen() && !wait_for_scene(runner, content::kGameScene, "game", error)) {
                say(error);
                return 3;
            }
            if (o.autoplay)
                status = autoplay(runner, plan, stdout);
            else if (script)
                status = play_scenario(runner, *script, *o.script, o.touch);
            else
                // Without a script the headless game plays its opening and stops.
                for (int i = 0; i < 300; ++i) runner.frame();
        }
    } catch (const std::exception& e) {
        say(std::string("the game stopped on an internal error: ") + e.what());
        return 3;
    }
    if (o.record_sound) status = write_sound_record(engine, *o.record_sound, status);
    return status;
}

}  // namespace app
