// Dims a product button's picture while no product of its kind waits to be placed.
#pragma once

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

class ProductButtonLook : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> count;
    engine::Ref<engine::ui::Image> icon;

    void on_late_update() override;
};

}  // namespace farm
