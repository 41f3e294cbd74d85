// A yard lamp's glass: lit while the lamp's light is switched on, dull by day.
#pragma once

#include "platform/render/scene_render.h"
#include "platform/scene.h"

namespace farm {

class LampGlow : public engine::Component {
  public:
    engine::Ref<engine::Light> light;
    engine::Ref<engine::MeshRenderer> glass;

    void on_enable() override { on_late_update(); }
    void on_late_update() override;
};

}  // namespace farm
