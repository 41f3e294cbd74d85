// The animal agent: one per animal in the field. It wanders in a cycle (stand, turn, walk), runs
// away from taps, is turned back by other kinds' paddocks and is drawn to feed of its kind, all
// over the navigation mesh. Its behaviour is a small state machine; `SwitchState` is the one
// place that decides what comes after a state has ended.
//
// An animal never leaves its paddock by itself: before a day it plans a way out to a point of
// the field, and its paddock sends it along that way when the day starts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/kinds.h"
#include "herd/idle_state.h"
#include "herd/rotate_state.h"
#include "herd/run_state.h"
#include "herd/state_machine.h"
#include "herd/walking_state.h"
#include "platform/audio/audio_source.h"
#include "platform/nav/nav_agent.h"
#include "platform/scene.h"

namespace farm {

class Animation_animal;
class RandomPoint;

class Player : public engine::Component {
  public:
    using AnimalType = AnimalKind;
    template <class T>
    using Ref = engine::Ref<T>;

    /// Within this distance of where it is going an animal has arrived.
    static constexpr float kArrived = 0.1f;

    AnimalType animalType = AnimalType::Goose;
    /// Radius around the animal within which it picks wander points while it is outside.
    float patrolRadius = 3.f;
    /// Its own paddock counts it as inside.
    bool inSide = false;
    Ref<Animation_animal> _animation;
    /// Moves with the animal, ahead of it: where it stands when a scare run starts is where the
    /// animal flees to.
    Ref<engine::Transform> fearZoneToRun;
    /// On a directed run: the day-start run out of the paddock, or a run back to the field after
    /// a refusal.
    bool dayIsActive = false;
    /// The field's random-point areas.
    std::vector<Ref<RandomPoint>> pointToGoOutSide;
    /// Its paddock's inside areas.
    std::vector<Ref<RandomPoint>> pointToGoInSide;
    Ref<engine::NavAgent> _agent;
    engine::Vec3 eatPoint{0.f};
    /// Current turn and travel target.
    engine::Vec3 randomPatrolingDestination{0.f};
    /// Scared, and not yet at its flee point.
    bool IsFearing = false;
    /// Drawn by a feed booster.
    bool IsEating = false;
    /// Refused by another kind's paddock: its next wander leg is run instead of walked.
    bool EnterinToWrongPaddock = false;
    /// The tap marker of the last scare.
    Ref<engine::Transform> pointFromFear;
    /// A tap can scare it.
    bool canFear = false;

  private:
    [[maybe_unused]] engine::Vec3 tg{0.f};  // declared with the animal, never used

  public:
    /// Its home spot: where it stood when it last planned its way out.
    engine::Vec3 startPos{0.f};
    std::unique_ptr<StateMachine> _sm;
    std::unique_ptr<IdleState> _IdleState;
    std::unique_ptr<RotateState> _RotateState;
    std::unique_ptr<WalkingState> _WalkingState;
    std::unique_ptr<RunState> _RunState;

  private:
    [[maybe_unused]] State* _RotateToEatState = nullptr;  // declared with the animal, never set or used
    [[maybe_unused]] State* _FearingState = nullptr;

  public:
    /// The planned way out.
    engine::NavPath path;
    /// Plays the animal's call.
    Ref<engine::AudioSource> _audio;

  private:
    [[maybe_unused]] engine::Vec3 startDestination{0.f};  // declared with the animal, never used
    [[maybe_unused]] bool _check = false;

  public:
    /// Target of the last planned way out.
    engine::Vec3 test{0.f};
    /// The animal's call may play.
    bool soundIsOn = true;
    /// Name of the state last chosen by `SwitchState`.
    std::string curState;

    void on_start() override;
    void on_update() override;

    // --- called by the paddocks, field input and feed ----------------------------------------
    void StartDayRun();
    void FearAnimal(engine::Transform& point);
    void PlaySound();
    void WrongWay();
    void StartEating(engine::Vec3 point);
    void FinishEating();
    void SetEatPoint(engine::Vec3 point);
    void ResetAnimal();
    void StartPatroling();
    void FindNewZone();

    // --- used by the states ------------------------------------------------------------------
    /// Decides the next state when `currentState` has ended.
    void SwitchState(State* currentState);
    /// Picks the next wander point: inside its paddock while counted inside, else near itself.
    void FindNewNearZone();
    /// A point of the ground within `patrolRadius` of the animal.
    engine::Vec3 GetRandomPoint();
    /// Runs to `randomPatrolingDestination`.
    void RunAway();
    /// Whether the animal has come to the end of its way: within 0.1 of the path's end, or as
    /// near as it can get to it.
    bool AtPathEnd();
    /// How long the animal, walking or running, has not come nearer the end of its way, seconds
    /// (measured by `AtPathEnd`; zero in any other state).
    float WayStalledFor() const;

  private:
    void StartInitialise();
    void StateInitialise();
    engine::Task FinsdStartDayDestination();
    /// Records the home spot and plans the way out to a random field point.
    void PlanWayOut();
    /// Makes `next` current under the given name.
    void ChangeTo(State* next, const char* name);
    /// A point of a random area of `areas`; none when the list holds no area.
    bool PointOfRandomArea(const std::vector<Ref<RandomPoint>>& areas, engine::Vec3& out);

    // How the current way is going: the state and end it was measured for, the nearest the
    // animal has come to that end, and how long it has not come nearer.
    const State* way_state_ = nullptr;
    /// A way out has been planned since the animal was made.
    bool way_planned_ = false;
    engine::Vec3 way_end_{0.f};
    float way_best_ = 0.f;
    float way_stalled_ = 0.f;
};

}  // namespace farm
