// Connects the game to the social-network service: starts it when the game's first scene is
// created (or, when it is already up, records an app activation), stands the game still while
// the service's screens cover it, and shares the game's store page. Its object survives scene
// loads, so this happens once per run.
#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/time.h"

namespace farm {

class Social_manager : public engine::Component {
  public:
    /// The title a share goes out with.
    static constexpr const char* kShareTitle = "Рекомендую Pasturine ? ";

    /// The address of the game's page in the app store that a share sends; empty when the game
    /// has none, and sharing is then off.
    std::string storePageLink;
    /// How the last share went: answered shares so far, and whether the last one went through.
    int sharesAnswered = 0;
    bool lastShareSucceeded = false;

    /// The one that started the service in this run.
    static engine::Ref<Social_manager> _instance;

    void on_create() override;

    /// Called by the service when its initialisation has ended.
    void InitCallback();
    /// Called by the service when its screens cover (false) or uncover (true) the game.
    void OnHideGame(bool isGameShown);
    /// Shares the store page; bound to a share control.
    void SocialShare();
    /// Whether a share can go anywhere: there is a service and a store page address.
    bool CanShare() const;

  private:
    /// The clock of the scene the player sees.
    engine::Clock& GameClock() const;
    long LoadCount() const;

    // The time scale the game had when it was hidden, so that showing it again leaves a paused
    // game paused; and which scene it belonged to.
    bool hidden_ = false;
    float scale_before_hide_ = 1.f;
    long hidden_in_load_ = -1;
};

}  // namespace farm
