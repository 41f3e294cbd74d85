// Of several pointing hints, only the most important one that is on is drawn: the player is shown
// one thing to do at a time. A walkthrough's steps come first and point into whatever panel is
// open; the other hints give way to any panel that covers the screen. The hints' own objects stay
// as the game switched them; only their pictures are held back.
#pragma once

#include <vector>

#include "platform/scene.h"

namespace engine::ui {

class OneHintAtATime : public Component {
  public:
    /// A walkthrough's pointers, most important first; no panel holds them back.
    std::vector<Ref<SceneObject>> steps;
    /// The other hints, most important first.
    std::vector<Ref<SceneObject>> hints;
    /// Panels under which none of `hints` shows.
    std::vector<Ref<SceneObject>> covers;

    void on_late_update() override;

    /// The hint drawn now, or null.
    SceneObject* shown() const;
};

}  // namespace engine::ui
