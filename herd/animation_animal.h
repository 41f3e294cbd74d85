// The switch between an animal's (or a dog's) animations: it sets the "Run", "Walk" and "Eating"
// bools of the animation controller so that at most one of them is on. Asking for the animation
// that already plays changes nothing.
#pragma once

#include "platform/animator.h"
#include "platform/scene.h"

namespace farm {

class Animation_animal : public engine::Component {
  public:
    /// May be set by the template; looked up on the same object at first run.
    engine::Ref<engine::Animator> _animator;
    bool isRuning = false;
    bool isWalking = false;
    bool isIdle = false;
    bool isEating = false;

    void on_start() override;

    void Idle_Animation();
    void Walk_Animation();
    void Run_Animation();
    void Eat_Animation();

  private:
    void Play(bool run, bool walk, bool eating);
};

}  // namespace farm
