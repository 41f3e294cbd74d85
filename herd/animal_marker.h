// The marks that tell each animal's kind at a glance and pair it with its paddock's counter.
//
// What it holds: `AnimalMarker` rides on a small object over an animal and shows the kind's mark
// only while the animal is out of its paddock, keeping it big enough to find on screen however
// far the camera stands. (The same mark beside a paddock's counter hangs under the counter's
// object, and `PaddockCounterView` shows and hides it with the counter.)
// Who owns it: the scene's author builds it into the animal's template and fills in its
// references; nothing else reads it.
// How to use it: put the mark's `SpriteRenderer` and a `ScreenSizeFloor` on one object, add an
// `AnimalMarker` pointing at both and at the animal; the marker does the rest every frame.
#pragma once

#include "platform/scene.h"
#include "platform/screen_size_floor.h"
#include "platform/sprite.h"

namespace farm {

class Player;

/// Pixels across an animal's mark must measure at least on a screen `screen_height` pixels
/// high: big enough to see and to aim a tap at on an upright phone, in step with the screen.
float animal_mark_pixels(int screen_height);

class AnimalMarker : public engine::Component {
  public:
    engine::Ref<Player> animal;
    engine::Ref<engine::SpriteRenderer> badge;
    engine::Ref<engine::ScreenSizeFloor> floor;

    /// Before the floor sizes the mark for this frame: shows it while the animal is out and asks
    /// the floor for this screen's size.
    void on_update() override;
};

}  // namespace farm
