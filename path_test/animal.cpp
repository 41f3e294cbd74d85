#include "path_test/animal.h"

#include <cmath>

#include "herd/animation_animal.h"
#include "herd/feed_buster.h"
#include "herd/random_point.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/nav/nav_system.h"

namespace farm {

namespace {
/// Speed of a wander walk and of the run to the feed, world units per second.
constexpr float kWalkSpeed = 1.3f;
constexpr float kRunToEatSpeed = 1.7f;
/// Within this distance of its point the animal has arrived.
constexpr float kArrived = 0.1f;
/// A run ends at its feed within this distance; the last leg to the feed within `kAtEatPos`.
constexpr float kNearFeed = 0.3f;
constexpr float kAtEatPos = 0.2f;
/// Longest a walk, a run and the last leg to the feed may last, seconds.
constexpr float kWalkSeconds = 2.f;
constexpr float kRunSeconds = 20.f;
constexpr float kRunToEatSeconds = 10.f;
/// How long the turns last, seconds.
constexpr float kFearTurnSeconds = 0.3f;
constexpr float kWanderTurnSeconds = 1.f;
constexpr float kTurnToFeedSeconds = 0.5f;
constexpr float kTurnAfterFearSeconds = 3.f;
constexpr float kTurnToEatSeconds = 0.3f;
/// Facing away from what scared it within this many degrees of straight away needs no turn.
constexpr float kAlreadyAway = 165.f;
/// Tries of the wander search for a point with a complete path.
constexpr int kWanderTries = 100;
}  // namespace

// ---- first run and frame ---------------------------------------------------------------------

void Animal::on_start() {
    Initialize();
}

void Animal::Initialize() {
    _animation = object().get<Animation_animal>();
    agent = object().get<engine::NavAgent>();
    const AnimalSettings settings = animalSettings ? *animalSettings : AnimalSettings{};
    run_speed = settings.run_speed;
    min_Time_ToStay = settings.min_Time_ToStay;
    max_Time_To_Stay = settings.max_Time_To_Stay;
    if (agent) agent->priority = priority;
    nav_mesh_path = engine::NavPath{};
    startPos = transform().position();
    // Until it has drawn a point of its own, an animal's destination is where it stands.
    random_point = startPos;
}

void Animal::on_update() {
    ActionByState();
}

void Animal::ActionByState() {
    float dt = clock().frame_time();
    engine::Vec3 pos = transform().position();
    switch (state) {
        case State::start:
            break;
        case State::stay:
            timer += dt;
            if (timer > timeToMove) {
                timer = 0.f;
                Patroling_In_Main_zone();
            }
            break;
        case State::walk:
            walkingTimer += dt;
            distCur = glm::distance(pos, random_point);
            if (agent) agent->speed = kWalkSpeed;
            if (distCur < kArrived || walkingTimer > kWalkSeconds) {
                walkingTimer = 0.f;
                if (_animation) _animation->Idle_Animation();
                state = State::stay;
            }
            break;
        case State::rotate:
            timer += dt;
            ActionInRotate();
            break;
        case State::run: {
            walkingTimer += dt;
            timer += dt;
            if (agent) agent->speed = run_speed;
            bool ended = glm::distance(pos, random_point) < (eating ? kNearFeed : kArrived) ||
                         walkingTimer > kRunSeconds;
            if (!ended) break;
            if (eating) {
                // Near the feed (or out of time) it turns to its eat point, and runs there.
                RotateToEat(true);
            } else {
                walkingTimer = 0.f;
                if (_animation) _animation->Idle_Animation();
                state = State::stay;
            }
            break;
        }
        case State::runToEat:
            walkingTimer += dt;
            if (glm::distance(pos, eatPos) < kAtEatPos || walkingTimer > kRunToEatSeconds) {
                if (_animation) _animation->Idle_Animation();
                timer = 0.f;
                walkingTimer = 0.f;
                state = State::rotateToEat;
            }
            break;
        case State::rotateToEat:
            timer += dt;
            RotateToEat(false);
            break;
        case State::eating:
            if (_animation) _animation->Eat_Animation();
            break;
    }
}

void Animal::ActionInRotate() {
    if (isFearing) {
        RotateAnimal(true);
        if (timer > kFearTurnSeconds) {
            if (_animation) _animation->Run_Animation();
            Fear_run_away();
            timer = 0.f;
        }
    } else if (!eating) {
        RotateAnimal(false);
        if (timer > kWanderTurnSeconds) {
            if (_animation) _animation->Walk_Animation();
            state = State::walk;
            if (agent) agent->set_destination(random_point);
            timer = 0.f;
        }
    }
    if (eating) {
        RotateAnimal(false);
        if (timer > kTurnToFeedSeconds) {
            timer = 0.f;
            if (_animation) _animation->Run_Animation();
            if (agent) {
                agent->speed = kRunToEatSpeed;
                agent->set_destination(eatPos);
            }
            state = State::runToEat;
        }
    }
}

// ---- wandering -------------------------------------------------------------------------------

float Animal::DrawPause() {
    return engine().random.range(min_Time_ToStay, max_Time_To_Stay + 1.f);
}

void Animal::AimAtRandomPoint() {
    engine::Vec3 pos = transform().position();
    distMax = glm::distance(pos, random_point);
    targetToRotate = random_point - pos;
    rotation = engine::look_rotation(targetToRotate);
}

void Animal::Patroling_In_Main_zone() {
    timeToMove = DrawPause();
    const engine::NavSystem* nav = scene().system<engine::NavSystem>();
    for (int i = 0; i < kWanderTries; ++i) {
        engine::Vec3 sample = transform().position() + engine().random.inside_unit_sphere() * patrol_Sphere_Raduis;
        hit = nav ? nav->world.nearest_point(sample, patrol_Sphere_Raduis + 1.f) : std::nullopt;
        // A sample with no mesh near it gives no point to walk to; the search draws again.
        if (!hit) continue;
        random_point = *hit;
        if (agent && agent->calculate_path(random_point, nav_mesh_path) &&
            nav_mesh_path.status == engine::NavPathStatus::Complete)
            break;
    }
    AimAtRandomPoint();
    state = State::rotate;
}

std::optional<engine::Vec3> Animal::PointOfRandomArea() {
    // Every listed area can be drawn, the last one included.
    if (rngPointList.empty()) return std::nullopt;
    const Ref<RandomPoint>& area =
        rngPointList[static_cast<std::size_t>(engine().random.range(0, static_cast<int>(rngPointList.size())))];
    if (!area) return std::nullopt;
    return area->GetRandomPoint();
}

void Animal::NewPoint() {
    ResetAgentDestination();
    if (auto p = PointOfRandomArea()) random_point = *p;
    AimAtRandomPoint();
    if (_animation) _animation->Idle_Animation();
    state = State::rotate;
}

void Animal::NewPos(const std::vector<Ref<RandomPoint>>& rngPoint, engine::Transform* doorZone) {
    (void)doorZone;
    rngPointList = rngPoint;
    std::optional<engine::Vec3> p = PointOfRandomArea();
    if (p) random_point = *p;
    timeToMove = DrawPause();
    ResetAgentDestination();
    // With no area to go to it pauses where it stands.
    if (p) PlaceAt(random_point);
    state = State::stay;
}

// ---- scares ----------------------------------------------------------------------------------

void Animal::on_trigger_enter(engine::Collider& other) {
    Animal* o = other.object().get<Animal>();
    if (!o || o == this || !active) return;
    // Each of the two hears the touch, so two animals of equal weight scare each other.
    if (Weight >= o->Weight)
        o->FearingAnimal(transform());
    else
        FearingAnimal(o->transform());
}

void Animal::FearingAnimal(engine::Transform& point) {
    if (!canFear) return;
    ResetAgentDestination();
    engine::Vec3 pos = transform().position();
    engine::Vec3 from = point.position();
    axis = pos - from;
    engine::Vec3 d(from.x - pos.x, 0.f, from.z - pos.z);
    Angle = engine::yaw_of(engine::look_rotation(d)) + 180.f;
    if (std::abs(engine::signed_angle(d, transform().forward(), engine::kUp)) > kAlreadyAway) {
        // Already facing away: it runs at once, and looks it.
        if (_animation) _animation->Run_Animation();
        Fear_run_away();
        return;
    }
    isFearing = true;
    timer = 0.f;
    state = State::rotate;
}

void Animal::Fear_run_away() {
    timeToMove = DrawPause();
    // Without a flee point the scare has nowhere to send it: the run ends where it stands.
    random_point = zone_to_run ? zone_to_run->position() : transform().position();
    distMax = glm::distance(transform().position(), random_point);
    if (agent) agent->set_destination(random_point);
    state = State::run;
    isFearing = false;
}

void Animal::RotateAnimal(bool IsFearing) {
    engine::Quat target = IsFearing ? engine::yaw_rotation(Angle) : rotation;
    transform().set_rotation(engine::blend(transform().rotation(), target, rotateSpeed));
}

// ---- feed ------------------------------------------------------------------------------------

void Animal::RotateToEat(bool fromFear) {
    engine::Transform& t = transform();
    if (fromFear) {
        if (_animation) _animation->Idle_Animation();
        t.set_rotation(engine::blend(t.rotation(), engine::look_rotation(eatPos - t.position()), rotateSpeed));
        if (timer > kTurnAfterFearSeconds) {
            timer = 0.f;
            if (agent) agent->set_destination(eatPos);
            state = State::runToEat;
            if (_animation) _animation->Run_Animation();
        }
        return;
    }
    // Without a feed object it turns to where it eats.
    engine::Vec3 at = feed ? feed->transform().position() : eatPos;
    t.set_rotation(engine::blend(t.rotation(), engine::look_rotation(at - t.position()), rotateSpeed));
    if (timer > kTurnToEatSeconds) {
        timer = 0.f;
        if (_animation) _animation->Idle_Animation();
        state = State::eating;
    }
}

void Animal::UsedFeedBuster(engine::Vec3 destination, Feed_buster& feedBuster) {
    feed = &feedBuster;
    eatPos = destination;
    timeToMove = DrawPause();
    if (_animation) _animation->Idle_Animation();
    timer = 0.f;
    state = State::rotate;
    targetToRotate = random_point - transform().position();
}

// ---- resets and small helpers ----------------------------------------------------------------

void Animal::ResetAnimal() {
    state = State::start;
    inSide = true;
    ResetAgentDestination();
    PlaceAt(startPos);
}

void Animal::PlaceAt(engine::Vec3 position) {
    if (agent) {
        agent->set_enabled(false);
        transform().set_position(position);
        agent->set_enabled(true);
    } else {
        transform().set_position(position);
    }
}

void Animal::ResetAgentDestination() {
    if (agent) agent->reset_path();
}

void Animal::SetPriority(int value) {
    priority = value;
}

float Animal::ChangeSpeedByAnimationCurve(float currentDistance, float maxDistance) const {
    // A leg of no length is already at its end.
    if (!(maxDistance > 0.f)) return speed_Curve.evaluate(1.f);
    return speed_Curve.evaluate(1.f - currentDistance / maxDistance);
}

float Animal::CheckDistance(engine::Vec3 mainPosition, engine::Vec3 targetPosition) const {
    return glm::distance(mainPosition, targetPosition);
}

}  // namespace farm
