#include "app/session.h"

#include <chrono>

#include "content/game_pack.h"
#include "content/path_test_scene.h"
#include "content/scenes.h"
#include "content/texts.h"
#include "platform/log.h"
#include "platform/text_table.h"

namespace app {

namespace {

/// The run's own copy of the board's files, for a run that cannot save; none when it saves, or
/// when no copy can be made (the board then keeps no file at all).
std::unique_ptr<engine::FolderCopy> board_copy(bool saves, const std::filesystem::path& data_folder) {
    if (saves) return nullptr;
    try {
        auto copy = std::make_unique<engine::FolderCopy>(data_folder, board_file);
        if (!copy->missed().empty())
            engine::Log::instance().warn("this run cannot save; some of the board's files could not be copied: " +
                                         copy->missed());
        engine::log_line("this run cannot save: the board is kept in " + copy->path().string());
        return copy;
    } catch (const engine::FileError& e) {
        engine::Log::instance().warn(std::string("this run cannot save and keeps no board file: ") + e.what());
        return nullptr;
    }
}

/// What the store's notice is called in the text table, so that the player reads it in the
/// language in use (chosen once the scenes load, after this). The store words its notice as the
/// table's English text does; a notice the table does not know is kept as it is.
std::string notice_id(const std::string& notice) {
    static constexpr const char* kNotices[] = {
        "notice.save_file_damaged",     "notice.farm_open_elsewhere",   "notice.data_folder_read_only",
        "notice.save_file_read_only",   "notice.browser_keeps_no_data",
    };
    content::install_texts();
    for (const char* id : kNotices)
        if (engine::TextTable::instance().text_in("en", id) == notice) return id;
    return notice;
}

}  // namespace

bool board_file(const std::string& name) {
    const std::string board = "SavedObjects";
    if (name.rfind(board, 0) != 0) return false;
    if (name.size() > board.size() && name[board.size()] != '.') return false;
    return name.find(".damaged-") == std::string::npos && name.find(".unreadable-") == std::string::npos;
}

std::uint64_t run_seed(const Options& o) {
    if (o.seed_given) return o.seed;
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

Session::Session(const Options& o, engine::PreferenceStoreOpening opening, const std::filesystem::path& data_folder,
                 engine::LocalSocial::Clipboard clipboard, std::unique_ptr<engine::AudioDevice> audio)
    : prefs_(std::move(opening.store)),
      copy_(board_copy(opening.persistent(), data_folder)),
      // The outside services stay on this machine: starts are counted in the data folder (by a
      // run that saves), and a share goes wherever the platform puts text for the player (the
      // clipboard), if anywhere.
      analytics_(data_folder, {}, opening.persistent()),
      social_(std::move(clipboard)),
      engine_(*prefs_, run_seed(o)),
      scenes_(engine_),
      runner_(engine_, scenes_) {
    // All of them in one write: a kill while they are stored leaves all or none.
    if (!o.prefs.empty()) prefs_->set_ints(o.prefs);

    engine_.headless = o.headless;
    engine_.screen_width = o.width;
    engine_.screen_height = o.height;
    if (o.quality >= 0) {
        engine_.quality = o.quality;
        engine_.quality_from_command_line = true;
    }
    engine_.touch_input = o.touch;
    // A run that cannot save writes no file of the data folder: the board lives in the copy.
    engine_.data_folder = opening.persistent() ? data_folder : copy_ ? copy_->path() : std::filesystem::path();
    engine_.storage.cannot_save = notice_id(opening.player_notice);
    engine_.analytics = &analytics_;
    engine_.social = &social_;
    // The navigation meshes baked when the game was built, headless or not (they need no art).
    engine_.nav_bake_cache = &content::pack_nav_bakes();
    if (audio) engine_.set_audio(std::move(audio));

    content::register_scenes(scenes_);
    content::register_path_test_scene(scenes_);
    scenes_.load(o.path_test ? content::kPathTestScene : content::kLoadingScene);
}

}  // namespace app
