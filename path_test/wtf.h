// A test of navigation for several agents at once: at its first run it plans, for every agent, a
// way to a point far ahead of it along the world's forward axis, and `StartAgents` sends every
// agent to the same far target. The target lies beyond the mesh, so each agent walks as far as
// the mesh lets it. Nothing in the game calls it; a test scene binds `StartAgents` to a button.
#pragma once

#include <vector>

#include "platform/nav/nav_agent.h"
#include "platform/scene.h"

namespace farm {

class wtf : public engine::Component {
  public:
    /// The agents under test.
    std::vector<engine::Ref<engine::NavAgent>> agents;
    /// How far ahead the common target lies, world units.
    float distance = 1000.f;
    /// The common target: ahead of the last agent.
    engine::Vec3 target{0.f};

    void on_start() override;

    /// Sends every agent to `target`.
    void StartAgents();
};

}  // namespace farm
