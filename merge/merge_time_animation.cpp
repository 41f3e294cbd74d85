/*
 * Plays the coin effect and completes a sale: the gold is granted first because CommitBoard reads
 * the controller's gold when it writes.
 */
#include "merge/merge_time_animation.h"

#include "game/container.h"
#include "game/game_controller.h"
#include "merge/merge_ui.h"

void MergeTimeAnimation::on_start() {
    if (particle) particle->stop();
}

void MergeTimeAnimation::TurnOnParticle(int value) {
    if (particle) particle->play();
    if (!_gameController) return;
    _gameController->GoldForSellRessources(value, false);
    if (Container* c = _gameController->container.get())
        if (MergeUI* panel = c->merge_ui.get()) panel->CommitBoard();
}
