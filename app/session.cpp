#include "app/session.h"

#include <chrono>

#include "content/game_pack.h"
#include "content/path_test_scene.h"
#include "content/scenes.h"
#include "platform/log.h"

namespace app {

std::uint64_t run_seed(const Options& o) {
    if (o.seed_given) return o.seed;
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

Session::Session(const Options& o, engine::PreferenceStoreOpening opening, const std::filesystem::path& data_folder,
                 engine::LocalSocial::Clipboard clipboard, std::unique_ptr<engine::AudioDevice> audio)
    : prefs_(std::move(opening.store)),
      // The outside services stay on this machine: starts are counted in the data folder, and a
      // share goes wherever the platform puts text for the player (the clipboard), if anywhere.
      analytics_(data_folder),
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
    engine_.data_folder = data_folder;
    engine_.storage.cannot_save = opening.player_notice;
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
