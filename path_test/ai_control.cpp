/*
 * Agents are gathered through GetAgents first; ChechPath then draws a separate destination for
 * each and stores the planned routes in `path`.
 */
#include "path_test/ai_control.h"

#include "herd/player.h"
#include "herd/random_point.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace farm {

engine::Ref<AiControl> AiControl::instance;

void AiControl::on_start() {
    instance = this;
}

void AiControl::GetAgents(Player& animal) {
    _agents.push_back(animal._agent);
}

engine::Vec3 AiControl::GetRandomPoint() {
    if (RandomPoints.empty()) return transform().position();
    const auto& area =
        RandomPoints[static_cast<std::size_t>(engine().random.range(0, static_cast<int>(RandomPoints.size())))];
    // An unset area falls back to this object's position, as an empty list does.
    return area ? area->GetRandomPoint() : transform().position();
}

void AiControl::ChechPath() {
    engine::log_line("s");
    if (RandomPoints.empty()) {
        engine::log_line("AiControl: there are no random-point areas to plan paths to");
        // Still one entry per agent, each an empty path.
        path.assign(_agents.size(), engine::NavPath{});
        return;
    }
    // One path per agent: a second check replaces the first one's paths instead of adding more.
    path.clear();
    for (const auto& agent : _agents) {
        // Added before the agent is tested, so an unset agent keeps its slot and the indexes match
        // `_agents`.
        path.emplace_back();
        if (agent) agent->calculate_path(GetRandomPoint(), path.back());
    }
}

void AiControl::StartAgents() {}

}  // namespace farm
