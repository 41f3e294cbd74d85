// A test of navigation for several agents at once: it plans a path for every agent to a random
// point of the field's areas, without handing the paths to the agents. Nothing in the game calls
// it; a test scene binds its operations to buttons.
#pragma once

#include <vector>

#include "platform/nav/nav_agent.h"
#include "platform/scene.h"

namespace farm {

class Player;
class RandomPoint;

class AiControl : public engine::Component {
  public:
    /// The agents under test.
    std::vector<engine::Ref<engine::NavAgent>> _agents;
    /// The last `AiControl` that ran.
    static engine::Ref<AiControl> instance;
    /// One computed path per agent, in the order of `_agents`.
    std::vector<engine::NavPath> path;
    /// The field's areas, where the paths lead; handed over when the scene is built.
    std::vector<engine::Ref<RandomPoint>> RandomPoints;

    void on_start() override;

    /// Adds the animal's agent to the agents under test.
    void GetAgents(Player& animal);
    /// A point of a random area of the `RandomPoints` (this object's position when
    /// there is none).
    engine::Vec3 GetRandomPoint();
    /// Plans a path for every agent to a random field point into `path`.
    void ChechPath();
    /// Does nothing; kept for the button it is bound to.
    void StartAgents();
};

}  // namespace farm
