// Makes a group of trees sway in the wind. It sits on a parent whose direct children are the
// trees; when it starts, each tree gets its own speed, amplitude and heading, drawn about the
// group's settings, and every frame its rotation follows a sine of the game time.
//
// The draws come from a generator of its own, so the scenery leaves the game's own random draws
// (and a seeded game) exactly as they would be without it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/random.h"
#include "platform/scene.h"
#include "scenery/swinging_tree.h"

namespace farm {

class TreeSwinger : public engine::Component {
  public:
    float swingSpeedX = 1.f;
    float swingSpeedRandomnessX = 0.f;
    float swingSpeedY = 1.f;
    float swingSpeedRandomnessY = 0.f;
    float swingMaxAngleX = 2.f;
    float swingMaxAngleRandomnessX = 0.f;
    float swingMaxAngleY = 2.f;
    float swingMaxAngleRandomnessY = 0.f;
    /// Heading about y when `enableYAxisSwinging` is off, degrees.
    float direction = 0.f;
    float directionRandomness = 0.f;
    /// Sway about y too, instead of holding a fixed heading.
    bool enableYAxisSwinging = false;
    /// The seed of the trees' draws.
    std::uint64_t seed = 1;
    /// One record per tree, made when the group starts.
    std::vector<SwingingTree> trees;

    void on_start() override;
    void on_update() override;

  private:
    /// A uniform draw from [-randomness, +randomness].
    float Offset(float randomness);

    engine::Random random_;
};

}  // namespace farm
