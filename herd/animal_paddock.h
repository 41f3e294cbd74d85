// A kind's paddock: creates its animals, counts them in and out through its trigger volume,
// refuses other kinds, shuts its gate by itself once all its animals are home, and settles the
// losses at the end of a day.
#pragma once

#include <vector>

#include "core/day_view.h"
#include "core/events.h"
#include "core/kinds.h"
#include "platform/nav/nav_agent.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

class Door;
struct FarmCore;
class Player;
class RandomPoint;

class AnimalPaddock : public engine::Component {
  public:
    using Type = AnimalKind;
    template <class T>
    using Ref = engine::Ref<T>;

    bool isActive = false;
    Ref<Door> door;
    float spawnRaduis = 1.f;
    Ref<engine::ui::WorldText> animals_count;
    int animal_max_count = 0;
    int MaxAnimalsToDisplay = 0;
    bool dayIsActive = false;
    Type type = Type::Goose;
    std::vector<Ref<RandomPoint>> randomZoneInSide;
    std::vector<Ref<Player>> In_Side_animals;
    std::vector<Ref<Player>> Out_Side_animals;
    std::vector<Ref<engine::NavAgent>> agents;  // set in the scene, not read
    bool firstSpawn = true;
    Ref<engine::Transform> door_zone_to_walk;  // set in the scene, not read
    bool IsClosed = true;
    int diedAnimals = 0;
    /// The day as the controller runs it: read for `DayIsActive`, told to `CheckClosedPaddocks`
    /// when this gate shuts. Filled in when the farm is built.
    DayView _gameController;
    /// The gate's physics layer while the player may touch it during a day, and at other times
    /// (set in the scene, which decides what a tap's ray meets).
    int gateTouchableLayer = 0;
    int gateRestingLayer = 0;
    /// The farm whose day turns this paddock follows (set by the scene's author, with `listen()`).
    FarmCore* core = nullptr;
    /// What a bought animal is made from, where it is put and the field points it walks to (set
    /// by the scene's author with `core`).
    const engine::Template* animalTemplate = nullptr;
    Ref<engine::Transform> herdParent;
    std::vector<Ref<RandomPoint>> fieldPoints;

    /// Follows the farm on `core`: at start-up it makes the animals owned of its kind and, once the
    /// farm has opened, rests its gate's colliders. Then the day's turns: at the start-day press the gate opens, the herd goes out
    /// and the gate may be touched; at the finish the gate's colliders stop and the herd plans
    /// through the shut gate; at nightfall the herd settles. A bought paddock of its kind opens
    /// for animals, and a bought animal of its kind appears inside. Called once per paddock, in kind
    /// order, by the scene's author: the paddocks hear each turn in that order.
    void listen();
    void on_create() override;
    void on_start() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    void SpawnAnimals(const engine::Template& tmpl, int maxCount, engine::Transform* zoneToWalk,
                      float walkRadius, engine::Transform* parrent, int Weight, int priority,
                      const std::vector<Ref<RandomPoint>>& randomPoints);
    void BuyAnimal(const engine::Template& tmpl, int maxCount, engine::Transform* zoneToWalk,
                   float walkRadius, engine::Transform* parrent, int Weight,
                   const std::vector<Ref<RandomPoint>>& randomPoints);
    engine::Vec3 SpawnPos();
    static bool PassAllowed(Type type, const Player& animalType);
    void OpenGate();
    void MoveAnimalsToWalkingZone(const std::vector<Ref<RandomPoint>>& randomPoints);
    void SwtichGatesLayer(bool canTouch);
    void EnableColision(bool on);
    void StartDay();
    void DisplayAnimal_count();
    engine::Task close();
    int Day_result(bool isFirstDay);
    void EndDay();
    void SoundStatus(bool isOn);
    void CheckSave();

    /// What the trigger volume reports, by the animal that crossed it.
    void AnimalEntered(Player& animal);
    void AnimalLeft(Player& animal);

  private:
    /// How often a gate waiting for an animal on its way out looks again, seconds.
    static constexpr double kWayOutRecheck = 0.1;
    /// An animal that has not come nearer the end of its way for this long is held fast (wedged
    /// at a gatepost, say) and is no longer waited for, seconds.
    static constexpr float kWayOutGivenUp = 5.f;

    /// Every owned animal is counted inside on a started day.
    bool AllCountedIn() const;
    /// Whether a ground point lies within the counting volume's footprint.
    bool Holds(engine::Vec3 world) const;
    /// Whether a counted animal is going somewhere outside the paddock, and getting nearer.
    bool OnItsWayOut(const Player& animal) const;
    bool AnyOnItsWayOut() const;
    /// Makes the animals the farm owns of this kind (at start-up, in a paddock that has none yet).
    void SpawnOwnedAnimals();
    void CreateAnimal(const engine::Template& tmpl, engine::Transform* parrent,
                      const std::vector<Ref<RandomPoint>>& randomPoints);
    void WriteLabel();
    void SetGateLayer(int layer);
    std::vector<Subscription> heard_;
};

}  // namespace farm
