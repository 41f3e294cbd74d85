/*
 * Re-tints the glass from the light's state on each late update.
 */
#include "game/lamp_glow.h"

namespace farm {

void LampGlow::on_late_update() {
    if (!glass || !light) return;
    glass->tint = light->enabled() ? engine::Vec4(1.f) : engine::Vec4(0.75f, 0.72f, 0.62f, 1.f);
}

}  // namespace farm
