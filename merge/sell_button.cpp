/*
 * Passes a sale to the gold effect, then the panel, and shows or hides the offer; a reference left
 * unset is skipped.
 */
#include "merge/sell_button.h"

#include "merge/merge_time_animation.h"
#include "merge/merge_ui.h"

namespace farm {

void SellButton::Selling(int value) {
    if (_Controller) _Controller->TurnOnParticle(value);
    if (panel) panel->Sell(value);
}

void SellButton::ShowOffer(int price) {
    // A price of 50 reads "+50".
    if (offer_text) offer_text->text = "+" + std::to_string(price);
    if (offer_panel) offer_panel->set_active(true);
}

void SellButton::ClearOffer() {
    if (offer_panel) offer_panel->set_active(false);
}

}  // namespace farm
