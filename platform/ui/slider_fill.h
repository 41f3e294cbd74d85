// The filled part of a slider's look: an image whose width follows the slider's value, growing
// from the left of the track.
#pragma once

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace engine::ui {

class SliderFill : public Component {
  public:
    Ref<Slider> slider;
    Ref<Image> fill;
    float full_width = 0.f;  ///< canvas units of the fill at the slider's maximum

    void on_late_update() override;
};

}  // namespace engine::ui
