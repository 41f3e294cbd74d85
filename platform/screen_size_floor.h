// Keeps an object from looking too small on screen: a sign's texts and its tap area stay
// readable and tappable however far the camera stands and however small the screen is.
#pragma once

#include "platform/camera.h"
#include "platform/scene.h"

namespace engine {

class ScreenSizeFloor : public Component {
  public:
    /// The height, metres at the object's own scale of 1, that must look at least `min_pixels`
    /// tall to the main camera (the object's smallest text, say).
    float reference_height = 1.f;
    float min_pixels = 0.f;
    /// When above 0: `min_pixels` is meant for a screen whose shorter side is this many pixels,
    /// and a smaller screen asks proportionally less (a small window's whole view is smaller, and
    /// its texts must still keep clear of each other). Larger screens still ask `min_pixels`.
    float for_short_side = 0.f;
    /// The object is never drawn larger than this many times its own size.
    float max_scale = 8.f;
    /// A passing effect's own scale on top (a bounce), 1 at rest.
    float effect_scale = 1.f;

    void on_late_update() override;

    /// The scale that makes `reference_height` at `at`, under a parent scaled by
    /// `parent_scale`, look `min_pixels` tall on a screen `screen_height` pixels high seen by
    /// `camera`; 1 when it already does.
    float needed_scale(const Camera& camera, Vec3 at, float parent_scale, float screen_height) const;
    /// The floor in pixels on a `width` x `height` screen.
    float floor_pixels(int width, int height) const;

  private:
    Ref<Camera> camera_;  // found once, not searched for every frame
};

}  // namespace engine
