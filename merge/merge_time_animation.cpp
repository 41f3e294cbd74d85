#include "merge/merge_time_animation.h"

void MergeTimeAnimation::on_start() {
    if (particle) particle->stop();
}

void MergeTimeAnimation::TurnOnParticle(int /*value*/) {
    if (particle) particle->play();
}
