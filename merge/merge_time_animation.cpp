/*
 * Holds the particle effect stopped from the start until a call plays it.
 */
#include "merge/merge_time_animation.h"

namespace farm {

void MergeTimeAnimation::on_start() {
    if (particle) particle->stop();
}

void MergeTimeAnimation::TurnOnParticle(int /*value*/) {
    if (particle) particle->play();
}

}  // namespace farm
