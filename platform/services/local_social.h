// The social-network service of a build without a network: nothing leaves the machine and no
// account is needed. It is ready as soon as it is asked to start, counts the app's activations,
// tells the game when its window is covered and uncovered, and shares a link by putting the
// title and the link on the clipboard, for the player to paste wherever they like. Every share
// is written to the log as well; a run without a window has no clipboard, and says so there.
#pragma once

#include <functional>
#include <string>

#include "platform/services/social.h"

namespace engine {

class LocalSocial : public SocialService {
  public:
    /// Puts `text` on the clipboard; false with the reason in `error` when that fails.
    using Clipboard = std::function<bool(const std::string& text, std::string& error)>;

    /// `clipboard` empty: there is no clipboard (a run without a window).
    explicit LocalSocial(Clipboard clipboard = {}) : clipboard_(std::move(clipboard)) {}

    bool is_initialised() const override { return initialised_; }
    void initialise(InitCallback on_initialised, HideCallback on_hide_game) override;
    void activate_app() override;
    void share_link(const std::string& link, const std::string& title, const std::string& description,
                    const std::string& picture_link, ShareCallback on_result) override;
    void game_shown(bool shown) override;

    /// App activations recorded in this run.
    int activations() const { return activations_; }
    /// Links put on the clipboard in this run, and the text of the last share asked for.
    int shares() const { return shares_; }
    const std::string& last_share() const { return last_share_; }
    /// Whether the game's window is uncovered, as last reported.
    bool shown() const { return shown_; }

  private:
    Clipboard clipboard_;
    HideCallback on_hide_;
    bool initialised_ = false;
    bool shown_ = true;
    int activations_ = 0;
    int shares_ = 0;
    std::string last_share_;
};

}  // namespace engine
