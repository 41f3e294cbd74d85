// The portable collision world compiled once more, as engine::PortableCollisionWorld, so that
// the agreement test can run it beside the desktop's Bullet world in one program. The name is
// changed for this file alone, before anything declares it.
#define CollisionWorld PortableCollisionWorld
#include "platform/physics/collision_world_portable.cpp"
#include "platform/physics_agreement.h"

namespace agreement {

std::vector<Answers> portable_answers(const std::vector<Case>& table) {
    return answer<engine::CollisionWorld>(table);
}

std::vector<std::vector<Report>> portable_crowd(const std::vector<Case>& table) {
    return answer_crowd<engine::CollisionWorld>(table);
}

std::vector<std::vector<Report>> portable_walk(int steps) {
    return answer_walk<engine::CollisionWorld>(steps);
}

}  // namespace agreement
