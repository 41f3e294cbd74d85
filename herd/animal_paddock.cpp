#include "herd/animal_paddock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "herd/door.h"
#include "herd/player.h"
#include "herd/random_point.h"
#include "herd/state.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/physics/collider.h"
#include "save/farm_core.h"
#include "save/saved_keys.h"

namespace farm {

namespace {

template <class T>
void remove_ref(std::vector<engine::Ref<T>>& list, const T* item) {
    // Matches by pointer and erases one entry at most; an item that is not listed leaves the list
    // unchanged.
    auto it =
        std::find_if(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.get() == item; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

void AnimalPaddock::listen() {
    if (!core) return;
    FarmEvents& events = core->events;
    heard_.push_back(events.subscribe<HerdLoaded>([this](const HerdLoaded&) { SpawnOwnedAnimals(); }));
    heard_.push_back(events.subscribe<FarmOpened>([this](const FarmOpened&) { EnableColision(false); }));
    heard_.push_back(events.subscribe<StartDayPressed>([this](const StartDayPressed&) {
        OpenGate();
        MoveAnimalsToWalkingZone({});  // each animal has carried the field's points since it was made
        SwtichGatesLayer(true);
    }));
    heard_.push_back(events.subscribe<ModeChanged>([this](const ModeChanged& e) {
        if (e.mode == FarmMode::Finish) EnableColision(false);
    }));
    heard_.push_back(events.subscribe<KindBought>([this](const KindBought& e) {
        if (e.kind == type) isActive = true;
    }));
    heard_.push_back(events.subscribe<AnimalBought>([this](const AnimalBought& e) {
        if (e.kind == type && animalTemplate)
            BuyAnimal(*animalTemplate, e.count, nullptr, 0.f, herdParent.get(), 0, fieldPoints);
    }));
    heard_.push_back(events.subscribe<NightFell>([this](const NightFell&) { EndDay(); }));
}

void AnimalPaddock::SpawnOwnedAnimals() {
    const int owned = core->state.count[kind_index(type)];
    if (owned <= 0 || !animalTemplate) return;
    isActive = true;
    SpawnAnimals(*animalTemplate, owned, nullptr, 0.f, herdParent.get(), 0, 0, fieldPoints);
}

void AnimalPaddock::on_create() {
    CheckSave();
}

void AnimalPaddock::CheckSave() {
    isActive = saved_keys::is_on(engine().prefs(), saved_keys::Kind_paddock, type);
}

void AnimalPaddock::on_start() {
    if (!isActive) {
        IsClosed = true;
        SetGateLayer(gateRestingLayer);
    }
    DisplayAnimal_count();
}

// Only colliders of animals count; anything else crossing the volume is ignored.
void AnimalPaddock::on_trigger_enter(engine::Collider& other) {
    if (Player* p = other.object().get<Player>()) AnimalEntered(*p);
}

void AnimalPaddock::on_trigger_exit(engine::Collider& other) {
    if (Player* p = other.object().get<Player>()) AnimalLeft(*p);
}

engine::Vec3 AnimalPaddock::SpawnPos() {
    engine::Vec3 u = engine().random.inside_unit_sphere();
    engine::Vec3 c = transform().position();
    // Height is fixed at 0 and the sphere's y is dropped: centre (10, 2, 5), radius 2 and u =
    // (0.5, 0.3, -0.5) give (11, 0, 4).
    return {c.x + u.x * spawnRaduis, 0.f, c.z + u.z * spawnRaduis};
}

void AnimalPaddock::CreateAnimal(const engine::Template& tmpl, engine::Transform* parrent,
                                 const std::vector<Ref<RandomPoint>>& randomPoints) {
    engine::SceneObject& o = scene().instantiate(tmpl, SpawnPos(), engine::identity_rotation(), parrent);
    Player* animal = o.get<Player>();
    if (!animal) return;
    In_Side_animals.push_back(animal);
    animal->pointToGoInSide = randomZoneInSide;
    animal->pointToGoOutSide = randomPoints;
    // The animal is already listed, so this flag makes AnimalEntered ignore an entry report for it
    // instead of counting it twice.
    animal->inSide = true;
}

void AnimalPaddock::SpawnAnimals(const engine::Template& tmpl, int maxCount, engine::Transform*, float,
                                 engine::Transform* parrent, int, int,
                                 const std::vector<Ref<RandomPoint>>& randomPoints) {
    animal_max_count = maxCount;
    MaxAnimalsToDisplay = maxCount;
    if (firstSpawn) {
        for (int i = 0; i < maxCount; ++i) CreateAnimal(tmpl, parrent, randomPoints);
        firstSpawn = false;
    } else {
        // Later calls only top up: with 3 inside and a maxCount of 5, two are created; with 5 or
        // more inside, none.
        for (int i = static_cast<int>(In_Side_animals.size()); i < maxCount; ++i)
            CreateAnimal(tmpl, parrent, randomPoints);
    }
    DisplayAnimal_count();
}

void AnimalPaddock::BuyAnimal(const engine::Template& tmpl, int maxCount, engine::Transform*, float,
                              engine::Transform* parrent, int,
                              const std::vector<Ref<RandomPoint>>& randomPoints) {
    animal_max_count = maxCount;
    MaxAnimalsToDisplay = maxCount;
    // Creates exactly one animal whatever maxCount is; that number only feeds the label and the
    // closing test.
    CreateAnimal(tmpl, parrent, randomPoints);
    DisplayAnimal_count();
}

bool AnimalPaddock::PassAllowed(Type type, const Player& animalType) {
    int t = static_cast<int>(type);
    // A type outside the known kinds lets every animal pass.
    if (!is_kind(t)) return true;
    return animalType.animalType == type;
}

void AnimalPaddock::AnimalEntered(Player& animal) {
    if (PassAllowed(type, animal)) {
        if (animal.inSide) return;
        remove_ref(Out_Side_animals, &animal);
        In_Side_animals.push_back(&animal);
        animal.inSide = true;
        animal.canFear = false;
        DisplayAnimal_count();
    } else {
        // A refused animal joins neither list, and it cannot be scared until AnimalLeft restores
        // canFear on its way out.
        animal.EnterinToWrongPaddock = true;
        animal.WrongWay();
        animal.canFear = false;
    }
}

void AnimalPaddock::AnimalLeft(Player& animal) {
    if (PassAllowed(type, animal)) {
        animal.inSide = false;
        remove_ref(In_Side_animals, &animal);
        remove_ref(Out_Side_animals, &animal);  // an animal is in one list at most, once
        Out_Side_animals.push_back(&animal);
        animal.canFear = true;
        DisplayAnimal_count();
    } else {
        animal.canFear = true;
    }
}

void AnimalPaddock::WriteLabel() {
    if (animals_count)
        animals_count->text = std::to_string(In_Side_animals.size()) + "/" + std::to_string(animal_max_count);
}

void AnimalPaddock::DisplayAnimal_count() {
    WriteLabel();
    if (dayIsActive && static_cast<int>(In_Side_animals.size()) == animal_max_count &&
        _gameController.day_is_active())
        start_sequence(close());
}

bool AnimalPaddock::AllCountedIn() const {
    return dayIsActive && static_cast<int>(In_Side_animals.size()) == animal_max_count;
}

bool AnimalPaddock::Holds(engine::Vec3 world) const {
    const auto* volume = object().get<engine::BoxCollider>();
    if (!volume) return true;
    engine::Vec3 p(glm::inverse(transform().world_matrix()) * engine::Vec4(world, 1.f));
    engine::Vec3 half = volume->size * 0.5f;
    return std::abs(p.x - volume->center.x) <= half.x && std::abs(p.z - volume->center.z) <= half.z;
}

bool AnimalPaddock::OnItsWayOut(const Player& animal) const {
    // Drawn to feed outside, it runs back to it whatever leg it is on.
    if (animal.IsEating && !Holds(animal.eatPoint)) return true;
    const State* now = animal._sm ? animal._sm->currentState() : nullptr;
    bool moving = now && (now == animal._WalkingState.get() || now == animal._RunState.get());
    if (!moving || !animal._agent || !animal._agent->has_path() || Holds(animal._agent->path_end()))
        return false;
    // A way that has stopped getting shorter will not take the animal out: waiting on it would
    // hold the gate open, and the day with it, to the day's end.
    return animal.WayStalledFor() < kWayOutGivenUp;
}

bool AnimalPaddock::AnyOnItsWayOut() const {
    return std::any_of(In_Side_animals.begin(), In_Side_animals.end(),
                       [this](const Ref<Player>& a) { return a && OnItsWayOut(*a); });
}

engine::Task AnimalPaddock::close() {
    co_await engine::wait(1.0);
    // The gate shuts behind the animals, never in front of one: an animal counted inside can
    // still be on its way out (the morning's run from the back of the paddock, a walk begun in
    // the field), and a gate shut in front of it would let it through before the leaves block.
    // The gate waits until that way has ended at home, or gives up once the animal has left or
    // has stuck fast on the way.
    bool waited = false;
    while (AllCountedIn() && AnyOnItsWayOut()) {
        if (!_gameController.day_is_active()) co_return;
        waited = true;
        co_await engine::wait(kWayOutRecheck);
    }
    if (waited && IsClosed) co_return;  // another close shut it meanwhile
    if (AllCountedIn()) {
        engine::log_line("3");
        IsClosed = true;
        if (door) door->Close_door();
        SwtichGatesLayer(false);
        _gameController.check_closed_paddocks();
    }
}

void AnimalPaddock::OpenGate() {
    if (!isActive) return;
    IsClosed = false;
    MaxAnimalsToDisplay = static_cast<int>(In_Side_animals.size());
    if (door) door->Open_door();
}

void AnimalPaddock::MoveAnimalsToWalkingZone(const std::vector<Ref<RandomPoint>>&) {
    auto animals = In_Side_animals;  // the trigger reports may change the list meanwhile
    for (auto& a : animals)
        if (a) a->StartDayRun();
}

// The gate's colliders sit on its leaves, so the leaves take the gate's layer with it.
void AnimalPaddock::SetGateLayer(int layer) {
    if (!door) return;
    engine::SceneObject& gate = door->object();
    gate.set_layer(layer);
    for (engine::Transform* leaf : gate.transform().children()) leaf->object().set_layer(layer);
}

void AnimalPaddock::SwtichGatesLayer(bool canTouch) {
    // An inactive paddock is refused the touchable layer, but a request for the resting layer
    // still goes through.
    if (canTouch && !isActive) return;
    SetGateLayer(canTouch ? gateTouchableLayer : gateRestingLayer);
}

void AnimalPaddock::EnableColision(bool on) {
    if (door) door->EnableColision(on);
    if (!on) {
        // Iterates over a copy for the same reason as MoveAnimalsToWalkingZone.
        auto animals = In_Side_animals;
        for (auto& a : animals)
            if (a) a->FindNewZone();
    }
}

void AnimalPaddock::StartDay() {
    if (isActive) dayIsActive = true;
    // An animal still at home when the day begins is counted inside, and a counted animal
    // cannot be scared: a tap would drive it out through the gate, which may be shutting behind
    // the others meanwhile. It becomes scareable as it leaves, like any other.
    for (auto& a : In_Side_animals)
        if (a) a->canFear = false;
    for (auto& a : Out_Side_animals)
        if (a) a->canFear = true;
}

int AnimalPaddock::Day_result(bool isFirstDay) {
    diedAnimals = 0;
    if (isActive && door) door->Close_door();
    // The first day costs nothing; later days draw a whole percentage from 30 to 59.
    int p = isFirstDay ? 0 : engine().random.range(30, 60);
    float share = static_cast<float>(Out_Side_animals.size()) / 100.f * static_cast<float>(p);
    // Ties go to the even number: at 50 percent, 7 animals outside give 3.5 and so 4 losses, while
    // 5 give 2.5 and so 2.
    int k = engine::round_half_even(share);
    while (!Out_Side_animals.empty()) {
        // Works from the back, so the animals that left last are lost first. Each is taken off the
        // list before it is destroyed, and an unset reference is dropped without using up a loss.
        Ref<Player> animal = Out_Side_animals.back();
        Out_Side_animals.pop_back();
        if (!animal) continue;
        if (k > 0) {
            ++diedAnimals;
            engine::log_line(animal->object().name);
            scene().destroy(animal->object());
            --k;
        } else {
            In_Side_animals.push_back(animal);
        }
    }
    // Survivors have joined the inside list by now, so this resets them together with the animals
    // that stayed home.
    for (auto& a : In_Side_animals)
        if (a) a->ResetAnimal();
    // Without lowering the maximum, the inside count could not reach it after a loss and the gate
    // would not close by itself.
    animal_max_count = static_cast<int>(In_Side_animals.size());
    // Writes the label directly: the two counts are now equal, so DisplayAnimal_count could start
    // a closing here.
    WriteLabel();
    return diedAnimals;
}

void AnimalPaddock::EndDay() {
    for (auto& a : In_Side_animals)
        if (a) {
            // Undoes what StartDay allowed, so animals patrolling at home are not scared.
            a->canFear = false;
            a->StartPatroling();
        }
    SetGateLayer(gateRestingLayer);
}

void AnimalPaddock::SoundStatus(bool isOn) {
    // Reaches the animals listed at the time of the call, on both sides of the gate.
    for (auto& a : In_Side_animals)
        if (a) a->soundIsOn = isOn;
    for (auto& a : Out_Side_animals)
        if (a) a->soundIsOn = isOn;
}

}  // namespace farm
