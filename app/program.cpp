#include "app/program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "app/autoplayer.h"
#include "app/options.h"
#include "app/recording.h"
#include "app/runner.h"
#include "app/scenario.h"
#include "app/session.h"
#include "app/snapshot.h"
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

/// Sets the run up to start as the recording in `lines` started, if the script is one: its
/// seed, screen and store, in a data folder of its own (`own_folder`) unless the command line
/// names one to empty. Returns false, with `error`, when the recording cannot be replayed.
bool prepare_replay(const std::vector<ScenarioLine>& lines, Options& o, RecordedStart& start, bool& replay,
                    std::unique_ptr<engine::FolderCopy>& own_folder, std::string& error) {
    replay = read_recorded_start(lines, start);
    if (!replay) return true;
    if (!start.unrebuildable.empty()) {
        error = *o.script + ": the recording's start cannot be rebuilt, so it is not replayed: " + start.unrebuildable;
        return false;
    }
    if (o.data_dir && !o.fresh_data) {
        error = "a recording replays from the start it keeps: --data-dir needs --fresh-data with it";
        return false;
    }
    if (start.build != program_build())
        say("note: " + *o.script + " was recorded by build " + start.build + " and this is build " +
            program_build() + ": the replay may not end as the session did");
    o.seed = start.seed;
    o.seed_given = true;
    o.width = start.width;
    o.height = start.height;
    o.touch = start.touch;
    o.quality = start.quality;
    o.prefs.assign(start.prefs.begin(), start.prefs.end());
    // The recording holds the loading screen's frames as well.
    o.from_loading = true;
    if (!o.data_dir) {
        try {
            own_folder = std::make_unique<engine::FolderCopy>(std::filesystem::temp_directory_path(),
                                                              [](const std::string&) { return false; });
        } catch (const engine::FileError& e) {
            error = std::string("cannot make a folder to replay in: ") + e.what();
            return false;
        }
        o.data_dir = own_folder->path().string();
        o.fresh_data = true;
    }
    return true;
}

/// The recording's files: --record's, and in a window the data folder's stream. Opens them and
/// writes the start; a file that cannot be made is told once and the game plays on.
void start_recording(const Options& o, bool window, engine::Engine& engine, Recording& recording,
                     std::unique_ptr<CrashKeeper>& keeper) {
    std::string why;
    if (o.record && !recording.add_file(*o.record, why)) engine::Log::instance().warn(why + "; the game plays on");
    if (window) keeper = std::make_unique<CrashKeeper>(recording, engine.data_folder);
    if (recording.files() == 0) return;
    recording.begin(start_of(engine, o.seed));
}

/// The snapshot of the session's end into `file`; a failure is told and not fatal.
void write_end_snapshot(Runner& runner, const std::string& file) {
    if (!runner.scene()) return;
    try {
        engine::write_file_atomic(file, snapshot(*runner.scene()).dump(2) + "\n");
    } catch (const std::exception& e) {
        say(std::string("cannot write the recording's snapshot: ") + e.what());
    }
}

/// An internal error ended the session: the recordings say so, the data folder's stream is kept
/// as a crash recording beside the snapshot, and stderr says where.
void keep_crash(Runner& runner, const Options& o, Recording& recording, CrashKeeper* keeper, const std::string& why) {
    recording.note_error(why);
    std::string snap;
    if (runner.scene()) {
        try {
            snap = snapshot(*runner.scene()).dump(2) + "\n";
        } catch (const std::exception&) {
            // The snapshot may be what failed; the recording is kept all the same.
        }
    }
    if (o.record) write_end_snapshot(runner, *o.record + ".json");
    if (!keeper) return;
    std::string kept = keeper->keep(snap);
    if (!kept.empty()) say("the session's recording is kept in " + kept + " (replay it with --headless --script)");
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
    Options& o = *parsed;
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
    RecordedStart recorded;
    bool replay = false;
    std::unique_ptr<engine::FolderCopy> replay_folder;
    if (script && !prepare_replay(*script, o, recorded, replay, replay_folder, error)) {
        say(error);
        return 2;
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
    if (replay && !rebuild_board(recorded, folders.folders.data, error)) {
        say(error);
        return 1;
    }
    // A recording names the seed the run used, the clock's or not.
    o.seed = run_seed(o);
    o.seed_given = true;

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
    if (replay && !recorded.cannot_save.empty()) engine.storage.cannot_save = recorded.cannot_save;
    // A window's recording starts with the window's own drawable size.
    const bool real_window = window && !o.screenshot;
    if (real_window) {
        engine.screen_width = window->window->drawable_width();
        engine.screen_height = window->window->drawable_height();
    }
    Recording recording;
    std::unique_ptr<CrashKeeper> keeper;
    start_recording(o, real_window, engine, recording, keeper);
    if (recording.files() > 0) runner.recording = &recording;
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
        runner.recording = nullptr;
        keep_crash(runner, o, recording, keeper.get(), e.what());
        return 3;
    }
    runner.recording = nullptr;
    recording.close();
    if (o.record) write_end_snapshot(runner, *o.record + ".json");
    if (o.record_sound) status = write_sound_record(engine, *o.record_sound, status);
    return status;
}

}  // namespace app
