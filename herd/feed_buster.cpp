#include "herd/feed_buster.h"

#include <algorithm>
#include <array>

#include "platform/engine.h"
#include "platform/log.h"

namespace farm {

Player::AnimalType Feed_buster::kind_of(FeedType type) {
    return kinds_in_order(&KindRow::feed_place)[static_cast<std::size_t>(type)];
}

Feed_buster::FeedType Feed_buster::feed_for(Player::AnimalType type) {
    return static_cast<FeedType>(kind_row(type).feed_place);
}

void Feed_buster::on_start() {
    // A feed still being dragged draws nothing.
    collider = object().get<engine::SphereCollider>();
    // (A feed dropped before its first frame has already been started.)
    if (collider && !isActive) collider->set_enabled(false);
}

void Feed_buster::AciveFeedBuster() {
    isActive = true;
    if (collider) collider->set_enabled(true);
}

void Feed_buster::on_update() {
    if (!isActive) return;
    timer += clock().frame_time();
    // The last second: nothing new is drawn, and every drawn animal is let go (each frame, so one
    // that came back to its eat point goes again).
    if (timer < LifeTime && timer > LifeTime - 1.f) {
        if (collider) collider->set_enabled(false);
        EatingFinished();
    }
    if (timer >= LifeTime) scene().destroy(object());
}

void Feed_buster::EatingFinished() {
    for (auto& animal : eatingAnimals) {
        if (!animal) continue;
        animal->IsEating = false;
        engine::log_line("EatEnded");
    }
}

engine::Vec3 Feed_buster::SpawnPos() {
    engine::Vec3 u = engine().random.inside_unit_sphere();
    engine::Vec3 p = transform().position();
    return {p.x + u.x * sphereRadius, 0.f, p.z + u.z * sphereRadius};
}

bool Feed_buster::checkFeedType(Player::AnimalType type) const {
    return kind_of(feedtype) == type;
}

void Feed_buster::on_trigger_enter(engine::Collider& other) {
    Player* animal = other.object().get<Player>();
    if (!animal || animal->inSide || !checkFeedType(animal->animalType)) return;
    eatingAnimals.emplace_back(animal);
    animal->StartEating(SpawnPos());
}

void Feed_buster::on_trigger_exit(engine::Collider& other) {
    Player* animal = other.object().get<Player>();
    if (!animal || animal->inSide || !checkFeedType(animal->animalType)) return;
    std::erase_if(eatingAnimals, [animal](const engine::Ref<Player>& a) { return a.get() == animal; });
    animal->FinishEating();
}

}  // namespace farm
