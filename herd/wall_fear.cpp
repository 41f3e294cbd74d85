/*
 * Turns animals back and keeps `canFear` off until they leave the volume.
 */
#include "herd/wall_fear.h"

#include "herd/player.h"

namespace farm {

void Wall_fear::on_trigger_enter(engine::Collider& other) {
    Player* animal = other.object().get<Player>();
    if (!animal || animal->dayIsActive || animal->inSide) return;
    animal->WrongWay();
    animal->canFear = false;
}

void Wall_fear::on_trigger_exit(engine::Collider& other) {
    Player* animal = other.object().get<Player>();
    // Animals let through on a directed run get this too.
    if (animal && !animal->inSide) animal->canFear = true;
}

}  // namespace farm
