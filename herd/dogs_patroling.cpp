#include "herd/dogs_patroling.h"

#include "herd/animation_animal.h"
#include "platform/engine.h"
#include "save/saved_keys.h"

namespace farm {

namespace {
/// A chase that has not come this much nearer its end for `kStalledSeconds`, within
/// `kReachMargin` and two body radii of it, has come as near as it can: the spot lies where the
/// crowd keeps a body's width from a fence, or another animal stands on it.
constexpr float kProgress = 0.1f;
constexpr float kStalledSeconds = 1.f;
constexpr float kReachMargin = 0.25f;

float flat_distance(engine::Vec3 a, engine::Vec3 b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}
}  // namespace

void Dogs_Patroling::on_start() {
    agent = object().get<engine::NavAgent>();
    anim = object().get<Animation_animal>();
    _audio = object().get<engine::AudioSource>();
    // The saved setting holds from the start; the sound switch sets the flag from then on.
    SoundIsOn = saved_keys::is_on(engine().prefs(), saved_keys::SoundOn);
    TimeBetweenPatrol = static_cast<float>(RandomPause());
}

int Dogs_Patroling::RandomPause() {
    return engine().random.range(kShortestPause, kLongestPause + 1);
}

void Dogs_Patroling::on_update() {
    const float dt = clock().frame_time();
    const engine::Vec3 pos = transform().position();
    switch (state) {
        case State::walk: {
            WalkTimer += dt;
            // Without patrol points there is nowhere to walk to: the dog pauses where it stands.
            bool arrived = true;
            if (randomPoint >= 0 && randomPoint < static_cast<int>(patroling_zone.size()))
                if (const auto& point = patroling_zone[static_cast<std::size_t>(randomPoint)])
                    arrived = glm::distance(pos, point->position()) < kAtPatrolPoint;
            if (arrived || WalkTimer > kLongestWalk) {
                if (agent) agent->reset_path();
                if (anim) anim->Idle_Animation();
                state = State::stay;
                WalkTimer = 0.f;
            }
            break;
        }
        case State::stay:
            timer += dt;
            if (timer > TimeBetweenPatrol) {
                Patroling();
                if (anim) anim->Walk_Animation();
                timer = 0.f;
            }
            break;
        case State::run:
            if (glm::distance(pos, enemyPos) < kAtEnemy || ChaseOver()) {
                if (agent) agent->reset_path();
                if (anim) anim->Idle_Animation();
                // The pause the chase interrupted goes on where it stopped.
                state = State::stay;
            }
            break;
    }
}

bool Dogs_Patroling::ChaseOver() {
    if (!agent || !agent->has_path()) return true;
    float d = flat_distance(transform().position(), agent->path_end());
    if (d < chase_best_ - kProgress) {
        chase_best_ = d;
        chase_stalled_ = 0.f;
        return false;
    }
    chase_stalled_ += clock().frame_time();
    return chase_stalled_ > kStalledSeconds && d < 2.f * agent->radius + kReachMargin;
}

void Dogs_Patroling::Patroling() {
    TimeBetweenPatrol = static_cast<float>(RandomPause());
    if (agent) agent->speed = kWalkSpeed;
    randomPoint = engine().random.range(0, static_cast<int>(patroling_zone.size()));
    state = State::walk;
    if (randomPoint < static_cast<int>(patroling_zone.size()))
        if (const auto& point = patroling_zone[static_cast<std::size_t>(randomPoint)])
            if (agent) agent->set_destination(point->position());
}

void Dogs_Patroling::EnemyComing(engine::Transform& pos) {
    enemyPos = pos.position();
    state = State::run;
    if (agent) {
        agent->reset_path();
        agent->speed = kRunSpeed;
        agent->set_destination(enemyPos);
    }
    chase_best_ = agent && agent->has_path() ? flat_distance(transform().position(), agent->path_end()) : 0.f;
    chase_stalled_ = 0.f;
    if (anim) anim->Run_Animation();
    if (SoundIsOn && _audio) _audio->play();
}

}  // namespace farm
