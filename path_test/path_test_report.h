// What the path test shows: how the last path check came out, how many of the agents under test
// are on their way, and what the stand-alone animals are doing.
#pragma once

#include <vector>

#include "platform/nav/nav_agent.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

class AiControl;
class Animal;

class PathTestReport : public engine::Component {
  public:
    engine::Ref<AiControl> ai;
    std::vector<engine::Ref<engine::NavAgent>> walkers;
    std::vector<engine::Ref<Animal>> herd;
    engine::Ref<engine::ui::Text> paths, agents, animals;

    /// Shows how many of the last check's paths are complete.
    void ShowPaths();

    void on_late_update() override;
};

}  // namespace farm
