// Arranges the merge panel for the screen's shape: its parts stacked on a screen held upright,
// the board beside the products and the sell control on a wide one. It follows the screen when it
// turns or is resized.
#pragma once

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

class MergePanelLayout : public engine::Component {
  public:
    engine::Ref<engine::ui::UiRect> frame, title, board, products, sell;
    // Sizes of the parts in canvas units, set with the panel.
    float board_side = 0.f;
    engine::Vec2 products_size{0.f};
    engine::Vec2 sell_size{0.f};
    float title_height = 0.f;
    float pad = 0.f;  ///< inside the frame's edge
    float gap = 0.f;  ///< between parts
    /// How far a wide screen's panel sits below the middle (the gold counter above stays in sight).
    float wide_drop = 0.f;

    void on_enable() override { arrange(); }
    void on_late_update() override { arrange(); }
    /// Places the parts for the screen as it is now (does nothing when its shape has not changed).
    void arrange();

  private:
    bool upright_ = false;
    bool arranged_ = false;
};

}  // namespace farm
