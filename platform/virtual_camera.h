// A virtual camera: the lens a camera rig is steered by. Game code reads and writes the lens;
// the real `Camera` it drives follows it after every frame's updates, optionally easing into a
// change so a zoom step glides instead of jumping.
//
// The lens is authored for one shape of screen. With a `Framing`, the real camera meets screens
// of any other shape: on a narrower screen it keeps the width of the picture rather than its
// height, opening its field of view up to a limit and backing away along its line of sight
// beyond it; and at each of the rig's resting views it backs away (and shifts sideways or up)
// just as far as keeps that view's subjects in the picture. The real camera then hangs below
// the rig at that offset, so what the game moves (the rig) and what the lens says keep their
// meaning on every screen.
#pragma once

#include <optional>
#include <vector>

#include "platform/camera.h"
#include "platform/scene.h"

namespace engine {

/// What the virtual camera asks of the real one.
struct Lens {
    float field_of_view = 40.f;  ///< vertical, degrees (on a screen of the framing's reference shape)
};

/// A view the rig comes to rest at, and what the picture must hold there.
struct FramedView {
    Vec3 rig_position{0.f};
    Quat rig_rotation = identity_rotation();
    /// World points kept inside the picture (with the margins) at the resting lens.
    std::vector<Vec3> keep_in_sight;
    /// Shares of the picture's width (left, right) and height (bottom, top) kept clear of the
    /// subjects, for the interface along the edges.
    Vec4 margins{0.f};  ///< left, bottom, right, top
};

/// How the lens meets screens of other shapes than the one it was authored for.
struct Framing {
    /// Width over height of the screen the lens was authored for; 0 turns framing off (the
    /// real camera then takes the lens as it is).
    float reference_aspect = 0.f;
    /// The widest vertical field of view the real camera opens to, degrees; a narrow screen
    /// that needs more is served by backing away.
    float widest_field_of_view = 65.f;
    /// The lens's field of view the views are framed for; zooming scales the picture from it.
    float resting_field_of_view = 40.f;
    /// How far the camera may tilt down beyond the rig, degrees, where looking more steeply
    /// lets it stand nearer (a tall screen has height to spare for the ground).
    float steepest_tilt = 0.f;
    /// The rig's resting views in the order the rig travels between them; between two views
    /// the offset blends by where the rig stands on the way.
    std::vector<FramedView> views;
};

/// Where the real camera stands relative to the rig and how wide it opens, for one view.
struct FramedShot {
    Vec3 offset{0.f};          ///< in the rig's frame: x to the right, y up, z ahead
    Quat tilt = identity_rotation();  ///< the camera's turn against the rig
    float tan_half_fov = 0.f;  ///< tangent of half the vertical field of view at the resting lens
    float back = 0.f;          ///< how far the camera stands back along its line of sight, metres
};

/// The shot of `view` on a screen of `aspect` (width over height).
FramedShot frame_view(const Framing& framing, const FramedView& view, float aspect);

class VirtualCamera : public Component {
  public:
    Lens lens;
    /// Seconds in which the real camera closes about two thirds of a change (0: at once).
    float damping = 0.f;
    /// The camera it drives; found on this object or its children at start when left empty.
    Ref<Camera> target;
    Framing framing;
    /// A shot the game steers from moment to moment (to follow what moves) in place of the
    /// resting views' blend: while set, the real camera hangs at its offset and tilt and opens
    /// its field. Empty: the resting views decide, as the rig travels between them.
    std::optional<FramedShot> held;

    void on_start() override;
    void on_late_update() override;

    /// The vertical field of view the real camera takes for the lens now, degrees, and the offset
    /// it hangs at below the rig (zero unless the camera is on a child of the rig's object).
    float framed_field_of_view() const;
    Vec3 framed_offset() const;
    Quat framed_tilt() const;
    /// The shot the real camera stands at now, before any zoom: the held one, or the resting
    /// views' blend where the rig stands.
    FramedShot framed_shot() const;

    /// The first virtual camera on `object` or among its children (depth first), or null.
    static VirtualCamera* find_on(const SceneObject& object);

  private:
    /// The framing's shots for the current screen, made again when its shape changes.
    const std::vector<FramedShot>& shots() const;
    /// Which two views the rig is between and how far along: (index of the first, share).
    std::pair<std::size_t, float> between() const;
    /// The resting views' shots blended by where the rig stands between them (framing on, at
    /// least one view).
    FramedShot resting_shot() const;

    mutable std::vector<FramedShot> shots_;
    mutable float shots_aspect_ = 0.f;
};

}  // namespace engine
