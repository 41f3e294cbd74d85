// Motions of a model made of rigid parts (an animal's body, head, legs and tail): a pose function
// gives every part's local transform for a motion at a time, and the component plays it on the
// parts' transforms, blending into a new motion when the object's animation controller asks for
// one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace engine {

class PartMotion : public Component {
  public:
    /// The local transform of every part, in the order of `parts`, for motion `motion` at `time`
    /// seconds into it.
    using Pose = std::function<std::vector<Mat4>(int motion, float time)>;

    Pose pose;
    /// The part objects.
    std::vector<Ref<Transform>> parts;
    /// The bools of the animation controller on the same object that choose the motion: the
    /// first of them that is true plays motion 1 + its place in the list; none plays motion 0.
    std::vector<std::string> motion_bools;
    /// Seconds a change of motion takes to blend in.
    float blend_seconds = 0.2f;
    /// Seconds into the motions. Each object starts at a point of its own, taken from where it
    /// stands, so a herd does not move in step.
    float time = 0.f;
    /// The motion playing now.
    int motion = 0;

    void on_start() override;
    void on_late_update() override;

    /// The motion the controller asks for now.
    int wanted() const;

  private:
    Ref<Animator> animator_;
    float blend_ = 1.f;  // 0 just after a change of motion, 1 once the new motion has taken over
    std::vector<Mat4> from_;
};

}  // namespace engine
