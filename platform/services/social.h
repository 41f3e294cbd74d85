// The social-network service the game starts when it runs: it records app activations, covers
// and uncovers the game with screens of its own, and shares a link to the game.
#pragma once

#include <functional>
#include <string>

namespace engine {

class SocialService {
  public:
    /// Called when initialising has ended, whether or not it succeeded (ask `is_initialised`).
    using InitCallback = std::function<void()>;
    /// Called with false when the service's screens cover the game and true when they uncover it.
    using HideCallback = std::function<void(bool isGameShown)>;
    /// Called with whether a share went through.
    using ShareCallback = std::function<void(bool shared)>;

    virtual ~SocialService() = default;

    /// True once initialising has succeeded.
    virtual bool is_initialised() const = 0;
    /// Starts initialising; `on_initialised` may be called before this returns or later.
    virtual void initialise(InitCallback on_initialised, HideCallback on_hide_game) = 0;
    /// Records one app start.
    virtual void activate_app() = 0;
    /// Shares `link` with a `title`, a `description` and a picture (`picture_link` empty: none).
    /// `on_result` may be empty.
    virtual void share_link(const std::string& link, const std::string& title, const std::string& description,
                            const std::string& picture_link, ShareCallback on_result) = 0;
    /// The game's window was covered or uncovered by something else (minimised, sent to the
    /// background, focus lost or regained). The service tells the game through its hide callback.
    virtual void game_shown(bool shown) = 0;
};

}  // namespace engine
