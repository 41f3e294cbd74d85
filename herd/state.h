// One state of an animal's state machine. A state belongs to one animal, which it reaches as
// `Player()`; the machine calls `Enter` when it becomes current, `Update` each frame while it is,
// and `Exit` when another state (or the same one again) takes over.
#pragma once

namespace farm {

class Player;

class State {
  public:
    explicit State(farm::Player& player) : player_(&player) {}
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    /// The animal this state belongs to.
    farm::Player& Player() const { return *player_; }

    virtual void Enter();
    virtual void Exit();
    virtual void Update();

  private:
    farm::Player* player_;
};

}  // namespace farm
