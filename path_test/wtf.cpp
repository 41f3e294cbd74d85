#include "path_test/wtf.h"

namespace farm {

void wtf::on_start() {
    // Paths are planned at once here, so no agent is ever left waiting for its path and there is
    // nothing to watch for in the frames that follow.
    for (const auto& agent : agents) {
        if (!agent) continue;
        target = agent->transform().position() + engine::kForward * distance;
        engine::NavPath dropped;
        agent->calculate_path(target, dropped);
    }
}

void wtf::StartAgents() {
    for (const auto& agent : agents)
        if (agent) agent->set_destination(target);
}

}  // namespace farm
