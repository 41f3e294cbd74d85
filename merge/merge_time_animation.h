// The gold effect of a sale: coins fly from the sell control. The gold itself is the sale's
// (the panel's `Sell`), saved in the same action as the board without the object sold.
#pragma once

#include "platform/scene.h"
#include "platform/ui/particle_effect.h"

namespace farm {

class MergeTimeAnimation : public engine::Component {
  public:
    engine::Ref<engine::ui::ParticleEffect> particle;

    void on_start() override;
    /// Plays the gold effect of a sale of `value` gold.
    void TurnOnParticle(int value);
};

}  // namespace farm
