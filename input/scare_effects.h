// What the player sees of a scare: sparkles and a puff of dust where the tap landed. It sits on
// the tap marker beside the field input and a particle system, and bursts each time the field
// input counts a new scare.
#pragma once

#include "platform/render/scene_render.h"
#include "platform/scene.h"

namespace farm {

class InputDetect;

class ScareEffects : public engine::Component {
  public:
    /// Looked up on the same object at first run when not set.
    engine::Ref<InputDetect> input;
    engine::Ref<engine::ParticleSystem> particles;

    void on_start() override;
    void on_late_update() override;

  private:
    int scares_seen_ = 0;
};

}  // namespace farm
