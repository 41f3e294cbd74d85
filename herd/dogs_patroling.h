// A guard dog of the yard. It walks slowly between its patrol points, pausing between walks, and
// when an animal strays into the yard it runs at full speed to the spot where the animal came in,
// barking. It runs to that spot, not after the animal: the animal has already been sent back.
//
// Its bark (`_audio`) plays only while `SoundIsOn`. The dog reads the saved sound setting at its
// first run, as the animals do; the game's sound switch sets the flag from then on.
#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/nav/nav_agent.h"
#include "platform/scene.h"

namespace farm {

class Animation_animal;

class Dogs_Patroling : public engine::Component {
  public:
    template <class T>
    using Ref = engine::Ref<T>;

    enum class State { walk = 0, stay = 1, run = 2 };

    /// Slow patrol pace and chasing pace, m/s.
    static constexpr float kWalkSpeed = 0.5f;
    static constexpr float kRunSpeed = 1.3f;
    /// A patrol walk ends this close to its point, or after `kLongestWalk` seconds.
    static constexpr float kAtPatrolPoint = 0.3f;
    static constexpr float kLongestWalk = 5.f;
    /// A chase ends this close to where the intruder came in.
    static constexpr float kAtEnemy = 0.2f;
    /// Pauses last a whole number of seconds from 5 to 11.
    static constexpr int kShortestPause = 5;
    static constexpr int kLongestPause = 11;

    Ref<engine::NavAgent> agent;
    /// Patrol points; at least one.
    std::vector<Ref<engine::Transform>> patroling_zone;
    /// Index of the current patrol point.
    int randomPoint = 0;
    Ref<Animation_animal> anim;
    /// The bark.
    Ref<engine::AudioSource> _audio;
    /// The bark may play.
    bool SoundIsOn = false;
    State state = State::walk;
    /// Where the intruder came in.
    engine::Vec3 enemyPos{0.f};
    /// Time spent in the current pause.
    float timer = 0.f;
    /// Time spent on the current patrol walk.
    float WalkTimer = 0.f;
    /// Length of the current pause.
    float TimeBetweenPatrol = 0.f;

  private:
    [[maybe_unused]] float runTime = 0.f;  // declared with the dog, never used

  public:
    void on_start() override;
    void on_update() override;

    /// Sends the dog to where the intruder `pos` stands now.
    void EnemyComing(engine::Transform& pos);
    /// Starts a patrol walk to a random patrol point.
    void Patroling();

  private:
    int RandomPause();
    /// The chase has come as near to `enemyPos` as the mesh and the crowd let it.
    bool ChaseOver();

    // How the chase is going: the nearest the dog has come to its path's end, and how long it has
    // not come nearer.
    float chase_best_ = 0.f;
    float chase_stalled_ = 0.f;
};

}  // namespace farm
