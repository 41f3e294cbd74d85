// The day's camera follows the herd. From the moment the day-start flight lands until the day's
// run ends, the camera frames what the player must act on: the gates (and counters) of the bought
// paddocks and every animal that is out, as close as the narrowest lens would bring the authored
// day view, and it glides after them as the herd spreads and comes home. When the day's run
// ends it stays where the day left it and backs away (or shifts) until every paddock's sign is
// in the picture, and holds that for the night.
//
// The player's pan or pinch pauses the following: it takes up again after a few seconds with no
// touch, or at the next scare tap.
//
// It sits on the camera rig next to `CameraMove` and steers the rig's `VirtualCamera` by a held
// shot: the rig stays inside the pan bounds, and the part of the camera's place the bounds do
// not allow hangs below it as the shot's offset, so a pan moves the picture as it always did.
// The scene's author fills in the subjects, `lens`, `move` and `core` and calls `listen()`;
// the day-start flight calls `DayViewReached()` as it lands and `Release()` as it leaves.
#pragma once

#include <vector>

#include "core/events.h"
#include "platform/scene.h"
#include "platform/virtual_camera.h"

namespace farm {

class AnimalPaddock;
class CameraMove;
struct FarmCore;

class HerdFraming : public engine::Component {
  public:
    template <class T>
    using Ref = engine::Ref<T>;

    /// A paddock and the points of it kept in the day's picture while it is bought.
    struct Subject {
        Ref<AnimalPaddock> paddock;
        std::vector<engine::Vec3> keep;
    };
    std::vector<Subject> paddocks;
    /// What the night after a day keeps in the picture: every paddock's sign.
    std::vector<engine::Vec3> night_keep;
    /// Shares of the picture kept clear for the interface (left, bottom, right, top).
    engine::Vec4 day_margins{0.f};
    engine::Vec4 night_margins{0.f};
    /// Which of the lens's resting views is the authored day view.
    std::size_t day_view = 0;
    /// The narrowest lens, degrees: the camera comes no nearer than the day view zoomed to it.
    float narrowest_field_of_view = 10.f;
    /// Seconds in which the camera closes about two thirds of the way to its shot.
    float smoothing = 0.45f;
    /// Seconds with no touch after a pan or pinch before the following takes up again.
    float idle_before_following = 3.f;

    Ref<engine::VirtualCamera> lens;
    /// The player's pan and zoom, whose bounds the rig keeps to.
    Ref<CameraMove> move;
    FarmCore* core = nullptr;

    enum class Phase { Off, Day, Night };
    Phase phase() const { return phase_; }
    /// The player's pan or pinch holds the following back.
    bool paused() const { return paused_; }

    /// Hears the day's end and the scare taps on `core`. Called once by the scene's author.
    void listen();
    /// The day-start flight has landed on the day view: the following starts from there.
    void DayViewReached();
    /// The day-start flight takes the camera: the resting views decide again.
    void Release();
    /// The player panned or zoomed this frame.
    void PlayerMoved();

    void on_late_update() override;

  private:
    /// Where the real camera stands, how it turns against the rig and how wide it opens.
    struct Pose {
        engine::Vec3 position{0.f};
        engine::Quat tilt = engine::identity_rotation();
        float tan_half_fov = 0.f;
    };
    float aspect() const;
    /// The pose of `shot`, framed from a rig standing at `from` turned by `rotation`.
    static Pose pose_of(const engine::FramedShot& shot, engine::Vec3 from, engine::Quat rotation);
    /// The day's subjects now: the bought paddocks' points and every animal that is out.
    struct Subjects {
        std::vector<engine::Vec3> paddocks, herd;
        bool every_paddock_bought = false;
    };
    Subjects day_subjects() const;
    Pose day_goal() const;
    /// Where a camera at `from`, turned by `rotation`, stands when it comes along its line of
    /// sight as near as the narrowest lens would bring its picture of the ground.
    engine::Vec3 nearest_along_sight(engine::Vec3 from, engine::Quat rotation) const;
    Pose night_goal() const;
    /// The pose the camera has now, read back from the rig and its held shot.
    Pose current() const;
    /// Puts the camera at `p`: the rig inside its bounds, the rest as the held shot's offset.
    void place(const Pose& p);
    void WatchForIdle();
    /// With reduced motion: puts the camera on `goal` at once when it has drifted far from it.
    void CutTo(const Pose& goal);
    void ReturnToTheNight();

    Phase phase_ = Phase::Off;
    bool paused_ = false;
    /// At night the camera glides once to the signs; the player's look around ends that.
    bool night_settled_ = false;
    float idle_ = 0.f;
    Pose night_goal_;
    std::vector<Subscription> heard_;
};

}  // namespace farm
