// The loading scene's one component: it loads the game scene in the background and shows the
// load's progress on a bar. The bar moves at a fixed speed of real time and never runs ahead of the load; the
// game scene takes over only once the bar has filled, so the loading screen stays up for at
// least four seconds even when loading is faster.
#pragma once

#include <memory>

#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/ui/ui.h"

namespace farm {

class SceneTransition : public engine::Component {
  public:
    /// The loader of the current loading scene.
    static inline SceneTransition* instance = nullptr;
    /// The running load, or none.
    std::shared_ptr<engine::SceneLoad> loadintSceneOperation;
    /// The progress bar, from 0 to 1.
    engine::Ref<engine::ui::Slider> slider;
    /// What the bar shows.
    float currentValue = 0.f;
    /// The load's progress, from 0 to 1.
    float targetValue = 0.f;
    /// The bar's speed, in bar units per second.
    float progressAnimationMultiplier = 0.25f;

    void on_create() override { instance = this; }
    void on_start() override;
    void on_update() override;
    void on_destroy() override {
        if (instance == this) instance = nullptr;
    }

    /// Starts loading scene `sceneIndex` in the background, its activation held back.
    static void SwitchToScene(int sceneIndex);
    /// Lets the loaded scene take over at once (an animation of the loading screen may call it
    /// when it ends).
    void OnAnimationOver();
};

}  // namespace farm
