#include "platform/ui/modal_shade.h"

#include <algorithm>

#include "platform/ui/ui.h"

namespace engine::ui {

bool ModalShade::shading() const {
    for (const Ref<SceneObject>& p : panels)
        if (p && p->active_in_hierarchy()) return true;
    return false;
}

void ModalShade::on_late_update() {
    bool on = shading();
    if (on && !was_shading_ && on_shade) on_shade();
    was_shading_ = on;
    // Real time: a paused game's panels are shaded as quickly.
    float step = fade_seconds > 0.f ? clock().unscaled_delta / fade_seconds : 1.f;
    level_ = std::clamp(level_ + (on ? step : -step), 0.f, 1.f);
    if (auto* img = object().get<Image>()) {
        img->color.w = darkness * level_;
        img->set_enabled(level_ > 0.f);
        // Only a look: what the panel leaves uncovered takes taps as before.
        img->raycast_target = false;
    }
}

void HiddenUnder::on_late_update() {
    bool hidden = false;
    for (const Ref<SceneObject>& c : covers)
        if (c && c->active_in_hierarchy()) hidden = true;
    if (int(hidden) == hidden_) return;
    hidden_ = int(hidden);
    for (Graphic* g : object().get_all_in_children<Graphic>(true)) g->set_enabled(!hidden);
}

}  // namespace engine::ui
