#include "platform/ui/slider_fill.h"

#include <algorithm>

namespace engine::ui {

void SliderFill::on_late_update() {
    if (!slider || !fill) return;
    // Below the width of its rounded ends the fill fades out instead of shrinking further.
    float share = std::clamp(slider->normalized(), 0.f, 1.f);
    auto* rect = fill->object().get<UiRect>();
    float ends = rect ? rect->size_delta.y : 0.f;
    if (rect) rect->size_delta.x = std::max(ends, full_width * share);
    fill->color.w =
        full_width * share >= ends ? 1.f : std::max(0.f, full_width * share / std::max(ends, 1.f));
}

}  // namespace engine::ui
