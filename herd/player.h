// The animal agent: one per animal in the field. It wanders, is scared by taps, is refused by
// other kinds' paddocks and is drawn to feed, walking over the navigation mesh.
#pragma once

#include <string>
#include <vector>

#include "game/kinds.h"
#include "platform/scene.h"

class RandomPoint;

class Player : public engine::Component {
public:
    using AnimalType = AnimalKind;
    template <class T>
    using Ref = engine::Ref<T>;

    AnimalType animalType = AnimalType::Goose;
    float patrolRadius = 3.f;
    bool inSide = false;
    Ref<engine::Transform> fearZoneToRun;
    bool dayIsActive = false;
    std::vector<Ref<RandomPoint>> pointToGoOutSide;
    std::vector<Ref<RandomPoint>> pointToGoInSide;
    engine::Vec3 eatPoint{0.f};
    engine::Vec3 randomPatrolingDestination{0.f};
    bool IsFearing = false;
    bool IsEating = false;
    bool EnterinToWrongPaddock = false;
    Ref<engine::Transform> pointFromFear;
    bool canFear = false;
    engine::Vec3 startPos{0.f};
    bool soundIsOn = true;
    std::string curState;

    void StartDayRun();
    void FearAnimal(engine::Transform& point);
    void PlaySound();
    void WrongWay();
    void StartEating(engine::Vec3 point);
    void FinishEating();
    void SetEatPoint(engine::Vec3 point) { eatPoint = point; }
    void ResetAnimal();
    void StartPatroling();
    void FindNewZone();
};
