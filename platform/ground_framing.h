// Keeps a rectangle of ground in view from a camera that looks down at it at a slant, whatever
// the screen's shape, in the band of the screen that a canvas's top and bottom bars leave free.
// Put it on the camera's object; it places the camera after every frame.
#pragma once

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace engine {

class GroundFraming : public Component {
  public:
    /// The middle of the ground to keep in view.
    Vec3 centre{0.f};
    /// Metres to keep in view on either side of the middle, across the screen and along the
    /// view. Seen at a slant the ground looks shallower than it is wide, so `half_along` may be
    /// smaller than the ground's true half depth.
    float half_across = 10.f;
    float half_along = 10.f;
    /// Degrees the camera looks down.
    float pitch = 58.f;
    /// The canvas whose bars are kept clear, and how tall its bars are (canvas units).
    Ref<ui::Canvas> canvas;
    float top_band = 0.f;
    float bottom_band = 0.f;

    void on_late_update() override;
};

}  // namespace engine
