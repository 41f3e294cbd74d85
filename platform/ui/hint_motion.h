// A hint that moves gently so the eye finds it: a widget bobbing up and down (or swaying side to
// side for a swipe) about its place, which may follow a point of the 3D scene as the camera
// moves. It keeps moving in real time, so it goes on while a paused game holds the clock.
#pragma once

#include <functional>
#include <vector>

#include "platform/camera.h"
#include "platform/scene.h"

namespace engine::ui {

class UiRect;
struct Rect;

class HintMotion : public Component {
  public:
    Vec2 amplitude{0.f, 16.f};  ///< canvas units
    float period = 0.9f;        ///< seconds
    /// A point in the scene the hint points at, if any: the hint then stands just below where
    /// the main camera sees it, and follows it as the camera moves.
    Ref<Transform> follow;
    Vec3 follow_offset{0.f};
    /// An interface element the hint points at instead, if any: the hint stands just below its
    /// middle wherever the layout puts it.
    Ref<UiRect> follow_widget;
    /// How far below the followed point the hint's middle sits, canvas units.
    float follow_below = 75.f;
    /// Whether the hint may stand over a rectangle of the screen (pixels): false where it would
    /// cover something it is not about. Left empty, it may stand anywhere.
    std::function<bool(const Rect&)> clear;
    /// Where else a hint that follows a point may stand, canvas units from its place below the
    /// point, tried in order while `clear` refuses its place (it keeps that place when all are refused).
    std::vector<Vec2> other_places;

    void on_enable() override;
    void on_update() override;

  private:
    /// Moves `home_` to where the followed point or widget is now.
    void follow_target(UiRect& rect);
    /// Moves `home_` to the first of its place and `other_places` that `clear` allows over the
    /// whole of the hint's bobbing.
    void keep_clear(UiRect& rect);

    Vec2 home_{0.f};
    bool has_home_ = false;
    Ref<Camera> camera_;  // found once, not searched for every frame
    float time_ = 0.f;
};

}  // namespace engine::ui
