#include "herd/player.h"

#include "herd/animation_animal.h"
#include "herd/random_point.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "save/saved_keys.h"

namespace farm {

namespace {
/// An eating animal this close to its feed stops running and eats.
constexpr float kAtFeed = 0.4f;
/// An animal that has not come this much nearer its path's end for `kStalledSeconds`, and stands
/// within two body radii and `kReachMargin` of it, has come as near as it can.
constexpr float kProgress = 0.1f;
constexpr float kStalledSeconds = 1.f;
constexpr float kReachMargin = 0.25f;
/// The way out is planned this long after the animal appears or the day ends.
constexpr double kPlanDelay = 0.2;
}  // namespace

// ---- first run and frame ---------------------------------------------------------------------

void Player::on_start() {
    StartInitialise();
    StateInitialise();
    start_sequence(FinsdStartDayDestination());
    _audio = object().get<engine::AudioSource>();
    soundIsOn = saved_keys::is_on(engine().prefs(), saved_keys::SoundOn);
}

void Player::StartInitialise() {
    _animation = object().get<Animation_animal>();
    _agent = object().get<engine::NavAgent>();
}

void Player::StateInitialise() {
    _sm = std::make_unique<StateMachine>();
    _IdleState = std::make_unique<IdleState>(*this);
    _RotateState = std::make_unique<RotateState>(*this);
    _WalkingState = std::make_unique<WalkingState>(*this);
    _RunState = std::make_unique<RunState>(*this);
    curState = "_IdleState";
    _sm->Initialize(_IdleState.get());
}

void Player::on_update() {
    if (_sm && _sm->currentState()) _sm->currentState()->Update();
}

// ---- the wander rules ------------------------------------------------------------------------

void Player::ChangeTo(State* next, const char* name) {
    // The name goes first: an entry that changes the state again leaves its own name.
    curState = name;
    _sm->ChangeState(next);
}

void Player::SwitchState(State* currentState) {
    if (!_sm) return;
    engine::Vec3 pos = transform().position();
    if (currentState == _IdleState.get()) {
        FindNewNearZone();
        ChangeTo(_RotateState.get(), "_RotateState");
    } else if (currentState == _RotateState.get()) {
        if (IsFearing) {
            ChangeTo(_RunState.get(), "_RunState");
        } else if (IsEating && glm::distance(pos, eatPoint) > kAtFeed) {
            ChangeTo(_RunState.get(), "_RunState");
        } else if (IsEating && EnterinToWrongPaddock) {
            EnterinToWrongPaddock = false;
            ChangeTo(_RunState.get(), "_RunState");
        } else if (IsEating) {
            ChangeTo(_IdleState.get(), "_IdleState");
        } else if (EnterinToWrongPaddock) {
            EnterinToWrongPaddock = false;
            ChangeTo(_RunState.get(), "_RunState");
        } else {
            ChangeTo(_WalkingState.get(), "_WalkingState");
        }
    } else if (currentState == _WalkingState.get()) {
        ChangeTo(_IdleState.get(), "_IdleState");
    } else if (currentState == _RunState.get()) {
        if (IsEating) {
            engine::log_line("ASD");
            randomPatrolingDestination = eatPoint;
            ChangeTo(_RotateState.get(), "_RotateState");
        } else if (IsFearing) {
            // still running from the tap
        } else {
            ChangeTo(_IdleState.get(), "_IdleState");
        }
    }
}

bool Player::PointOfRandomArea(const std::vector<Ref<RandomPoint>>& areas, engine::Vec3& out) {
    if (areas.empty()) return false;
    const Ref<RandomPoint>& area =
        areas[static_cast<std::size_t>(engine().random.range(0, static_cast<int>(areas.size())))];
    if (!area) return false;
    out = area->GetRandomPoint();
    return true;
}

void Player::FindNewNearZone() {
    if (inSide) {
        // Without inside areas the animal stays where it is rather than stray from home.
        if (!PointOfRandomArea(pointToGoInSide, randomPatrolingDestination))
            randomPatrolingDestination = transform().position();
    } else {
        randomPatrolingDestination = GetRandomPoint();
    }
}

engine::Vec3 Player::GetRandomPoint() {
    engine::Vec3 u = engine().random.inside_unit_sphere();
    engine::Vec3 c = transform().position();
    return {c.x + u.x * patrolRadius, 0.f, c.z + u.z * patrolRadius};
}

void Player::RunAway() {
    if (_agent) _agent->set_destination(randomPatrolingDestination);
    ChangeTo(_RunState.get(), "_RunState");
}

bool Player::AtPathEnd() {
    engine::Vec3 pos = transform().position();
    engine::Vec3 end = _agent ? _agent->path_end() : pos;
    float d = glm::distance(pos, end);
    if (d < kArrived) return true;
    // A way can end where the animal cannot stand: on a spot another animal holds, or right at
    // a fence, where the crowd keeps a body's width of room. Rather than push on for good, an
    // animal that has stopped getting nearer within a body or two of the end has arrived as well
    // as it can. Further away it is queueing behind others (at a gate) and keeps going.
    const State* now = _sm ? _sm->currentState() : nullptr;
    if (now != way_state_ || glm::distance(end, way_end_) > 0.01f) {
        way_state_ = now;
        way_end_ = end;
        way_best_ = d;
        way_stalled_ = 0.f;
        return false;
    }
    if (d < way_best_ - kProgress) {
        way_best_ = d;
        way_stalled_ = 0.f;
        return false;
    }
    way_stalled_ += clock().frame_time();
    float reach = _agent ? 2.f * _agent->radius + kReachMargin : kReachMargin;
    return way_stalled_ > kStalledSeconds && d < reach;
}

float Player::WayStalledFor() const {
    const State* now = _sm ? _sm->currentState() : nullptr;
    bool moving = now && (now == _WalkingState.get() || now == _RunState.get());
    return moving && now == way_state_ ? way_stalled_ : 0.f;
}

// ---- the way out -----------------------------------------------------------------------------

engine::Task Player::FinsdStartDayDestination() {
    co_await engine::wait(kPlanDelay);
    PlanWayOut();
}

void Player::PlanWayOut() {
    way_planned_ = true;
    path = engine::NavPath{};
    startPos = transform().position();
    // Without field areas the way out leads to a point near home, as a wander outside would.
    if (!PointOfRandomArea(pointToGoOutSide, test)) test = GetRandomPoint();
    // An incomplete way is followed too, as far as it goes.
    if (_agent) _agent->calculate_path(test, path);
}

void Player::FindNewZone() {
    start_sequence(FinsdStartDayDestination());
}

void Player::StartDayRun() {
    if (!_sm) return;
    // An animal bought just before the day starts has not planned its way yet: plan it now, from
    // where it stands at home, rather than run from a home spot it never had. A plan still
    // waiting would otherwise take a spot out in the field for home.
    stop_sequences();
    if (!way_planned_) PlanWayOut();
    dayIsActive = true;
    if (_agent) {
        _agent->set_enabled(false);
        transform().set_position(startPos);
        _agent->set_enabled(true);
        _agent->set_path(path);
    } else {
        transform().set_position(startPos);
    }
    ChangeTo(_RunState.get(), "_RunState");
}

// ---- taps, refusals and feed -----------------------------------------------------------------

void Player::FearAnimal(engine::Transform& point) {
    if (!canFear || !_sm) return;
    dayIsActive = false;
    if (_agent) _agent->reset_path();
    pointFromFear = &point;
    IsFearing = true;
    ChangeTo(_RotateState.get(), "_RotateState");
}

void Player::PlaySound() {
    if (!kind_row(animalType).calls || !soundIsOn) return;
    if (_audio) _audio->play();
}

void Player::WrongWay() {
    if (!_sm) return;
    dayIsActive = true;
    if (_agent) _agent->reset_path();
    // Without field areas it runs to a point near itself, as a wander outside would.
    if (!PointOfRandomArea(pointToGoOutSide, randomPatrolingDestination))
        randomPatrolingDestination = GetRandomPoint();
    ChangeTo(_RotateState.get(), "_RotateState");
}

void Player::StartEating(engine::Vec3 point) {
    if (!_sm) return;
    if (_agent) _agent->reset_path();
    IsEating = true;
    eatPoint = point;
    ChangeTo(_RotateState.get(), "_RotateState");
}

void Player::FinishEating() {
    IsEating = false;
    if (_sm) ChangeTo(_IdleState.get(), "_IdleState");
}

void Player::SetEatPoint(engine::Vec3 point) {
    eatPoint = point;
}

// ---- the end of a day and the night ----------------------------------------------------------

void Player::ResetAnimal() {
    inSide = true;
    // Home for the night: a scare or a directed run of the day is over. Left standing, it would
    // send the animal after its old flee point once it woke, out through the gate, whose
    // obstacles are off at night.
    IsFearing = false;
    // Nor is a meal: an animal still eating when the day ends would otherwise stand idle all night.
    IsEating = false;
    dayIsActive = false;
    if (_sm) ChangeTo(_IdleState.get(), "_IdleState");
    if (_agent) {
        _agent->reset_path();
        _agent->set_enabled(false);
        transform().set_position(startPos);
        _agent->set_enabled(true);
    } else {
        transform().set_position(startPos);
    }
}

void Player::StartPatroling() {
    if (_sm) SwitchState(_IdleState.get());
}

}  // namespace farm
