// Keeps a caption (a walkthrough's card) clear of the element it speaks about: where the card's
// own place would cover that element, it moves to the free room above it, else below it, else
// beside it (narrowed to the room there, down to a least width), whichever first holds the card
// without covering the other elements it must leave clear; with no such room it stays where it
// was put. Add it to the card's object; the card's place follows the layout every frame.
#pragma once

#include <vector>

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace engine::ui {

class KeepClear : public Component {
  public:
    /// The element the card must not cover (only while it is shown).
    Ref<UiRect> avoid;
    /// Elements a new place must not cover either (the controls round it).
    std::vector<Ref<UiRect>> also_clear;
    /// Room between the card and that element, canvas units.
    float gap = 20.f;
    /// Room between the card and the screen's edges, canvas units.
    float margin = 30.f;
    /// Beside the element the card may be narrowed to this width, canvas units (0: never).
    float least_width = 0.f;

    void on_enable() override;
    void on_late_update() override;

  private:
    bool clear_of_others(const Rect& place) const;

    Vec2 home_{0.f};       // the card's authored offset, where it goes back to
    Vec2 home_size_{0.f};  // and its authored size
    bool has_home_ = false;
};

}  // namespace engine::ui
