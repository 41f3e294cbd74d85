// A text that shows the player's gold while it is on screen (the result screen's gold line).
#pragma once

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

struct FarmCore;

class GoldFigure : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> text;
    /// The farm, whose gold is shown.
    FarmCore* core = nullptr;
    void on_late_update() override;
};

}  // namespace farm
