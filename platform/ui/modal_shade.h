// A shade over the screen behind an open panel: it fades in as one of its panels opens, dims what
// is behind, and fades out again as the last one closes. It is only a look: it takes no taps.
#pragma once

#include <functional>
#include <vector>

#include "platform/scene.h"

namespace engine::ui {

class ModalShade : public Component {
  public:
    /// The panels it shades the screen for (it stands just before them in the draw order).
    std::vector<Ref<SceneObject>> panels;
    /// How dark the shade is when a panel is open (its colour's alpha), and how fast it comes.
    float darkness = 0.45f;
    float fade_seconds = 0.2f;
    /// Called as the shade starts to come in (a sound's cue).
    std::function<void()> on_shade;

    void on_late_update() override;

    /// Whether one of the panels is open.
    bool shading() const;

  private:
    float level_ = 0.f;  // 0 clear .. 1 fully shaded
    bool was_shading_ = false;
};

/// Holds back the pictures of its object and everything below it (and so their taps) while any
/// of `covers` shows: the day's controls do not stand over the screens that end the day.
class HiddenUnder : public Component {
  public:
    std::vector<Ref<SceneObject>> covers;
    void on_late_update() override;

  private:
    int hidden_ = -1;  // as last applied: -1 not yet
};

}  // namespace engine::ui
