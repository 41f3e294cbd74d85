// Hides the direct children of its object when it first runs and shows them again, in random
// order, once `delay` seconds of game time have passed.
//
// The order is drawn from a generator of its own, so scenery that appears late leaves the game's
// own random draws (and a seeded game) exactly as they would be without it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/random.h"
#include "platform/scene.h"

namespace farm {

class DealyedActivation : public engine::Component {
  public:
    /// Seconds to wait before the children are shown.
    float delay = 1.f;
    /// The seed of the order the children are shown in.
    std::uint64_t seed = 1;
    /// The children still hidden.
    std::vector<engine::Ref<engine::Transform>> childs;

    void on_start() override;

  private:
    engine::Task Enable();

    engine::Random random_;
};

}  // namespace farm
