// The sell control of the merge panel: a board object dropped on it is sold for its price. While a
// dragged object touches it, it shows what the drop pays. The scene's author hands over the gold
// effect and the panel whose board the sale writes.
#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

class MergeTimeAnimation;
class MergeUI;

class SellButton : public engine::Component {
  public:
    engine::Ref<MergeTimeAnimation> _Controller;
    /// The products panel: it sells, and writes the board without the object sold.
    engine::Ref<MergeUI> panel;
    /// What a drop pays, shown over the control while a dragged object is over it.
    engine::Ref<engine::SceneObject> offer_panel;
    engine::Ref<engine::ui::Text> offer_text;

    /// A board object of price `value` was dropped here.
    void Selling(int value);
    /// Shows what dropping the object now over the control pays.
    void ShowOffer(int price);
    void ClearOffer();
};

}  // namespace farm
