// Of several pointing hints, only the most important one that is on is drawn, and none while a
// panel that covers the screen is open: the player is shown one thing to do at a time. A
// walkthrough's steps come first; they may point into a panel of their own (the shop), which holds
// back only the other hints. The hints' own objects stay as the game switched them; only their
// pictures are held back.
#pragma once

#include <vector>

#include "platform/scene.h"

namespace engine::ui {

class OneHintAtATime : public Component {
  public:
    /// A walkthrough's pages (a card and a pointer), most important first.
    std::vector<Ref<SceneObject>> steps;
    /// The other hints, most important first.
    std::vector<Ref<SceneObject>> hints;
    /// Panels under which nothing shows.
    std::vector<Ref<SceneObject>> covers;
    /// Panels the steps point into, under which only the other hints give way.
    std::vector<Ref<SceneObject>> step_panels;

    void on_late_update() override;

    /// The hint drawn now, or null.
    SceneObject* shown() const;

  private:
    // What the pictures were last switched for; the hints' pictures are walked only when it changes.
    Ref<SceneObject> applied_;
    bool applied_once_ = false;
};

}  // namespace engine::ui
