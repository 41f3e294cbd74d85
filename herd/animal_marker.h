// The marks that tell each animal's kind at a glance and pair it with its paddock's counter.
//
// What it holds: `AnimalMarker` rides on a small object over an animal and shows the kind's mark
// only while the animal is out of its paddock, keeping it big enough to find on screen however
// far the camera stands. `CounterMarker` rides on a badge beside a paddock's counter and shows it
// only while the counter itself is shown.
// Who owns them: the scene's author builds both (the animal's template, the paddock's counter)
// and fills in their references; nothing else reads them.
// How to use it: put the mark's `SpriteRenderer` and a `ScreenSizeFloor` on one object, add an
// `AnimalMarker` pointing at both and at the animal; the marker does the rest every frame.
#pragma once

#include "platform/scene.h"
#include "platform/screen_size_floor.h"
#include "platform/sprite.h"
#include "platform/ui/ui.h"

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

class CounterMarker : public engine::Component {
  public:
    engine::Ref<engine::ui::WorldText> counter;
    engine::Ref<engine::SpriteRenderer> badge;

    /// Shown exactly while the counter is, whoever turns the counter on or off.
    void on_late_update() override;
};

}  // namespace farm
