#include "ui/scene_transition.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace farm {

namespace {
/// While its activation is held back, a load reports this much progress once it is done.
constexpr float kLoadedProgress = 0.9f;

float move_towards(float current, float target, float max_step) {
    // Within one step of the target the target itself is returned, so the bar cannot overshoot and
    // swing around it.
    if (std::abs(target - current) <= max_step) return target;
    return current + (target > current ? max_step : -max_step);
}

bool approximately(float a, float b) {
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}
}  // namespace

void SceneTransition::on_start() {
    instance = this;
    SwitchToScene(1);
}

void SceneTransition::SwitchToScene(int sceneIndex) {
    if (!instance || !instance->engine().scenes) return;
    instance->loadintSceneOperation = instance->engine().scenes->load_async(sceneIndex);
    instance->loadintSceneOperation->allowSceneActivation = false;
}

void SceneTransition::on_update() {
    if (!loadintSceneOperation) return;
    targetValue = loadintSceneOperation->progress() / kLoadedProgress;
    // Real seconds, not the game clock's (which takes at most a third of a second from one frame):
    // a load step that holds a slow phone's frame up for a second is a second of the hold gone.
    currentValue = move_towards(currentValue, targetValue, progressAnimationMultiplier * clock().unscaled_delta);
    if (slider) slider->set_value(currentValue);
    if (approximately(currentValue, 1.f)) loadintSceneOperation->allowSceneActivation = true;
}

void SceneTransition::OnAnimationOver() {
    if (loadintSceneOperation) loadintSceneOperation->allowSceneActivation = true;
}

}  // namespace farm
