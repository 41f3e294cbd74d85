// Arranges the merge panel for the screen: its parts stacked on a screen held upright, the board
// beside the products and the sell control on a wide one, and on a near-square one the board with
// the sell control under it beside the products in two columns. Of the three, the panel takes the
// one it can draw largest on the screen as it is now, and follows the screen when it turns or is
// resized.
#pragma once

#include <vector>

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

class MergePanelLayout : public engine::Component {
  public:
    engine::Ref<engine::ui::UiRect> frame, title, board, products, sell;
    /// The product buttons in the kinds' order, placed in rows inside `products`.
    std::vector<engine::Ref<engine::ui::UiRect>> product_buttons;
    // Sizes of the parts in canvas units, set with the panel.
    float board_side = 0.f;
    float product_pitch = 0.f;  ///< from one product button's middle to the next
    int product_columns = 4;    ///< across, where the products stand in a row under the board
    float sell_height = 0.f;
    float title_height = 0.f;
    float pad = 0.f;  ///< inside the frame's edge
    float gap = 0.f;  ///< between parts
    /// How far a wide screen's panel sits below the middle (the gold counter above stays in sight).
    float wide_drop = 0.f;
    /// The room the panel keeps from the screen's edges (the frame's own fit margin).
    float margin = 0.f;

    enum class Shape { Upright, Wide, Square };

    void on_enable() override { arrange(); }
    void on_late_update() override { arrange(); }
    /// Places the parts for the screen as it is now (does nothing when its choice has not changed).
    void arrange();
    /// The arrangement chosen last.
    Shape shape() const { return shape_; }

  private:
    engine::Vec2 products_size(int columns) const;
    engine::Vec2 frame_size(Shape s) const;
    void place_products(int columns);
    void place_upright(engine::Vec2 size);
    void place_wide(engine::Vec2 size);
    void place_square(engine::Vec2 size);

    Shape shape_ = Shape::Upright;
    bool arranged_ = false;
};

}  // namespace farm
