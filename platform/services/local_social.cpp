/*
 * Runs its callbacks directly inside the calls, before they return. `initialise` stores the hide
 * callback that `game_shown` uses, so window changes reach the game only once it has run.
 * `share_link` builds one text, hands it to the clipboard function if there is one, and reports
 * the outcome.
 */
#include "platform/services/local_social.h"

#include "platform/log.h"

namespace engine {

void LocalSocial::initialise(InitCallback on_initialised, HideCallback on_hide_game) {
    on_hide_ = std::move(on_hide_game);
    // Set before the callback runs, so `is_initialised` already reads true inside it.
    initialised_ = true;
    log_line(clipboard_ ? "social: ready; a share goes onto the clipboard"
                        : "social: ready; this run has no clipboard, a share only goes to the log");
    if (on_initialised) on_initialised();
}

void LocalSocial::activate_app() {
    ++activations_;
    log_line("social: app activated (" + std::to_string(activations_) + " in this run)");
}

void LocalSocial::share_link(const std::string& link, const std::string& title, const std::string& description,
                             const std::string& picture_link, ShareCallback on_result) {
    // What a player pastes reads as the recommendation followed by the address.
    std::string text = title + link;
    if (!description.empty()) text += "\n" + description;
    if (!picture_link.empty()) text += "\n" + picture_link;
    // Kept before the clipboard is tried, so the text of a failed share can be read back too.
    last_share_ = text;
    bool shared = false;
    if (!clipboard_) {
        log_line("social: no clipboard in this run; the share reads: " + text);
    } else {
        std::string error;
        shared = clipboard_(text, error);
        if (shared)
            log_line("social: on the clipboard: " + text);
        else
            Log::instance().warn("social: the share could not be put on the clipboard (" + error + "): " + text);
    }
    if (shared) ++shares_;
    if (on_result) on_result(shared);
}

void LocalSocial::game_shown(bool shown) {
    // Repeated reports stop here; as `shown_` starts true, a first report of true is silent.
    if (shown == shown_) return;
    shown_ = shown;
    log_line(shown ? "social: the game is shown again" : "social: the game is hidden");
    if (initialised_ && on_hide_) on_hide_(shown);
}

}  // namespace engine
