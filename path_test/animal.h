// The stand-alone animal: an older, self-contained animal behaviour. It keeps its state in one
// enumeration and acts on it once a frame. It pauses for a while, turns towards a random point
// near itself that it can reach, and walks there; when two such animals touch, the lighter one
// (by `Weight`) is scared away from the heavier one. Turning and running to feed is built in for
// a scene that sets its `eating` flag.
//
// Nothing else in the game drives it: it acts through its frame, its first run and the reports
// of its own trigger volume, and its public operations can be bound in a test scene.
#pragma once

#include <optional>
#include <vector>

#include "core/kinds.h"
#include "path_test/animal_settings.h"
#include "platform/curve.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/scene.h"

namespace farm {

class Animation_animal;
class Feed_buster;
class RandomPoint;

class Animal : public engine::Component {
  public:
    using AnimalType = AnimalKind;
    enum class State { start = 0, stay = 1, walk = 2, rotate = 3, run = 4, runToEat = 5, rotateToEat = 6, eating = 7 };
    template <class T>
    using Ref = engine::Ref<T>;

    AnimalType animalType = AnimalType::Goose;
    /// Rank in encounters: the heavier scares the lighter.
    int Weight = 0;
    State state = State::start;
    const AnimalSettings* animalSettings = nullptr;
    /// Copies of the settings, taken at the first run.
    float run_speed = 0.f;
    float min_Time_ToStay = 0.f;
    float max_Time_To_Stay = 0.f;
    /// Length of the current pause, seconds.
    float timeToMove = 0.f;
    float timer = 0.f;
    float walkingTimer = 0.f;
    /// The agent's avoidance priority, applied at the first run.
    int priority = 50;
    /// Current destination.
    engine::Vec3 random_point{0.f};
    engine::Vec3 targetToRotate{0.f};
    /// A scare turn is under way.
    bool isFearing = false;
    bool inSide = false;
    /// Rotation blend factor per frame.
    float rotateSpeed = 0.1f;
    /// Read only by `ChangeSpeedByAnimationCurve`.
    engine::ValueCurve speed_Curve;
    float radius_walk_zone = 0.f;
    /// Where a scared animal runs to.
    Ref<engine::Transform> zone_to_run;
    Ref<engine::Transform> zone_to_walk;
    Ref<Animation_animal> _animation;
    Ref<engine::Transform> door_zone_to_walk;
    /// Radius of the wander search.
    float patrol_Sphere_Raduis = 3.f;
    float fear_Sphere_Raduis = 1.f;
    engine::NavPath nav_mesh_path;
    Ref<engine::NavAgent> agent;
    /// The last nearest mesh point the wander search found.
    std::optional<engine::Vec3> hit;
    float distMax = 0.f;
    float distCur = 0.f;
    /// Target rotation of a wander turn.
    engine::Quat rotation = engine::identity_rotation();
    engine::Vec3 axis{0.f};
    /// Where the animal stood at its first run.
    engine::Vec3 startPos{0.f};
    /// The animal is drawn to feed; only the scene sets it.
    bool eating = false;
    /// The feed it turns to.
    Ref<Feed_buster> feed;
    /// Where it eats.
    engine::Vec3 eatPos{0.f};
    /// The animal reacts to encounters.
    bool active = false;
    bool canFear = true;
    /// Flee heading, degrees.
    float Angle = 0.f;
    /// Areas for `NewPoint` and `NewPos`.
    std::vector<Ref<RandomPoint>> rngPointList;

    void on_start() override;
    void on_update() override;
    void on_trigger_enter(engine::Collider& other) override;

    void Initialize();
    void ActionByState();
    /// Draws a new pause and a new reachable wander point near the animal, and starts turning.
    void Patroling_In_Main_zone();
    /// Turns towards a point of one of `rngPointList`'s areas.
    void NewPoint();
    /// Puts the animal on a point of one of `rngPoint`'s areas, pausing. `doorZone` has no effect.
    void NewPos(const std::vector<Ref<RandomPoint>>& rngPoint, engine::Transform* doorZone);
    /// Scares the animal away from `point` unless it cannot be scared.
    void FearingAnimal(engine::Transform& point);
    void Fear_run_away();
    void RotateAnimal(bool IsFearing);
    void RotateToEat(bool fromFear);
    /// Sends the animal to eat at `destination`, turning to `feedBuster` first.
    void UsedFeedBuster(engine::Vec3 destination, Feed_buster& feedBuster);
    void ResetAnimal();
    void ResetAgentDestination();
    /// Sets `priority` only: the agent took it at the first run.
    void SetPriority(int value);
    /// `speed_Curve` at 1 - currentDistance / maxDistance.
    float ChangeSpeedByAnimationCurve(float currentDistance, float maxDistance) const;
    float CheckDistance(engine::Vec3 mainPosition, engine::Vec3 targetPosition) const;

  private:
    /// The pause before the next wander leg, seconds.
    float DrawPause();
    /// A point of a random area of `rngPointList`; none when the list holds no area.
    std::optional<engine::Vec3> PointOfRandomArea();
    /// Remembers `random_point` as the goal of a turn.
    void AimAtRandomPoint();
    void ActionInRotate();
    /// Moves the animal (and its agent) to `position`.
    void PlaceAt(engine::Vec3 position);
};

}  // namespace farm
