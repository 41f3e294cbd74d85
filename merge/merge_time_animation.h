// The gold effect of a sale: coins fly from the sell control, and the gold is granted.
#pragma once

#include "platform/scene.h"
#include "platform/ui/particle_effect.h"

class Game_controller;

class MergeTimeAnimation : public engine::Component {
  public:
    engine::Ref<engine::ui::ParticleEffect> particle;
    engine::Ref<Game_controller> _gameController;

    void on_start() override;
    /// Plays the gold effect and grants `value` gold. The gold is saved in the same action as the
    /// board without the object sold and the product counts, so a kill keeps the sale whole or undone.
    void TurnOnParticle(int value);
};
