// One run of the game: everything the program makes around the engine, in the order it needs
// it, kept together so that the desktop's program (which runs it to its end) and the browser's
// (which keeps it alive between the page's frames) set the game up alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/runner.h"
#include "platform/audio/audio.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"
#include "platform/services/local_analytics.h"
#include "platform/services/local_social.h"

namespace app {

/// The saved game's store, the local services, the engine, its scenes and the runner.
class Session {
  public:
    /// Sets the game up from the command line: the store (whose opening may carry a notice for the
    /// player), the data folder the store and the board file live in, where a share goes, and the
    /// sound device (null: sound is only recorded). The first scene is loaded, not yet run.
    /// A store that does not save (held by another game, read-only) makes a run that writes no
    /// file of the data folder: the board's files are copied into a folder of the run's own,
    /// which the board then uses and which goes with the session, and no start is counted.
    Session(const Options& options, engine::PreferenceStoreOpening opening, const std::filesystem::path& data_folder,
            engine::LocalSocial::Clipboard clipboard, std::unique_ptr<engine::AudioDevice> audio);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::Engine& engine() { return engine_; }
    engine::PreferenceStore& prefs() { return *prefs_; }
    Runner& runner() { return runner_; }

  private:
    std::unique_ptr<engine::PreferenceStore> prefs_;
    // Before the engine and its scenes, so that it goes after them: nothing writes into it then.
    std::unique_ptr<engine::FolderCopy> copy_;
    engine::LocalAnalytics analytics_;
    engine::LocalSocial social_;
    engine::Engine engine_;
    engine::SceneManager scenes_;
    Runner runner_;
};

/// The seed of a run: the command line's, else one from the clock.
std::uint64_t run_seed(const Options& options);

/// Whether `name` is one of the board's own files as the data folder keeps them: the board and
/// what a save under way left beside it; not the copies kept aside of damaged or unreadable ones.
bool board_file(const std::string& name);

/// The platform's sound device from `open` (a function `(std::string& why) -> unique_ptr<Device>`
/// whose device can `describe()` itself), logged; or none, with a warning that the game plays on
/// without sound.
template <class Open>
std::unique_ptr<engine::AudioDevice> open_sound(Open open) {
    std::string why;
    auto device = open(why);
    if (!device) {
        engine::Log::instance().warn("the game plays on without sound: " + why);
        return nullptr;
    }
    engine::log_line("sound: " + device->describe());
    return device;
}

}  // namespace app
