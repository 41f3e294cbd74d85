#include "herd/enemy_in_yard.h"

#include "herd/dogs_patroling.h"
#include "herd/player.h"
#include "platform/engine.h"

namespace farm {

void EnemyInYard::on_trigger_enter(engine::Collider& other) {
    Player* animal = other.object().get<Player>();
    if (!animal) return;
    // With fewer than two dogs on the list, the draw stays within the dogs there are.
    int sent = engine().random.range(0, 2);
    if (sent < static_cast<int>(dogs.size()))
        if (Dogs_Patroling* dog = dogs[static_cast<std::size_t>(sent)].get()) dog->EnemyComing(animal->transform());
    animal->WrongWay();
    animal->canFear = false;
}

void EnemyInYard::on_trigger_exit(engine::Collider& other) {
    if (Player* animal = other.object().get<Player>()) animal->canFear = true;
}

}  // namespace farm
