// Keeps a caption (a walkthrough's card) clear of the element it speaks about: where the card's
// own place would cover that element, it moves to the free room above it, else below it, else
// beside it, whichever first holds the whole card; with no such room it stays where it was put.
// Add it to the card's object and name the element to keep clear; the card's place follows the
// layout every frame.
#pragma once

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace engine::ui {

class KeepClear : public Component {
  public:
    /// The element the card must not cover (only while it is shown).
    Ref<UiRect> avoid;
    /// Room between the card and that element, canvas units.
    float gap = 20.f;
    /// Room between the card and the screen's edges, canvas units.
    float margin = 30.f;

    void on_enable() override;
    void on_late_update() override;

  private:
    Vec2 home_{0.f};  // the card's authored offset, where it goes back to
    bool has_home_ = false;
};

}  // namespace engine::ui
