/*
 * Turns requests for idle, walk, run or eat into three animator bools. A request returns early if
 * its own flag is already set; otherwise it sends all three bools through Play and rewrites the
 * four flags.
 */
#include "herd/animation_animal.h"

namespace farm {

void Animation_animal::on_start() {
    // The object's own animator replaces one set by the template; without one, the template's
    // stays.
    if (auto* a = object().get<engine::Animator>()) _animator = a;
}

void Animation_animal::Play(bool run, bool walk, bool eating) {
    // The states may ask for an animation before this component's own first run.
    if (!_animator)
        if (auto* a = object().get<engine::Animator>()) _animator = a;
    if (_animator) {
        _animator->set_bool("Run", run);
        _animator->set_bool("Walk", walk);
        _animator->set_bool("Eating", eating);
    }
}

void Animation_animal::Idle_Animation() {
    // All four flags start false, so even the first idle request gets through to Play.
    if (isIdle) return;
    // Idle has no bool of its own: it is the other three off.
    Play(false, false, false);
    isRuning = false;
    isWalking = false;
    isIdle = true;
    isEating = false;
}

void Animation_animal::Walk_Animation() {
    if (isWalking) return;
    Play(false, true, false);
    isRuning = false;
    isWalking = true;
    isIdle = false;
    isEating = false;
}

void Animation_animal::Run_Animation() {
    if (isRuning) return;
    Play(true, false, false);
    isRuning = true;
    isWalking = false;
    isIdle = false;
    isEating = false;
}

void Animation_animal::Eat_Animation() {
    if (isEating) return;
    Play(false, false, true);
    isRuning = false;
    isWalking = false;
    isIdle = false;
    isEating = true;
}

}  // namespace farm
