#include "merge/sell_button.h"

#include "merge/merge_time_animation.h"

void SellButton::Selling(int value) {
    if (_Controller) _Controller->TurnOnParticle(value);
    // (The merge tutorial's step for a sale comes with the tutorial itself.)
}

void SellButton::ShowOffer(int price) {
    if (offer_text) offer_text->text = "+" + std::to_string(price);
    if (offer_panel) offer_panel->set_active(true);
}

void SellButton::ClearOffer() {
    if (offer_panel) offer_panel->set_active(false);
}
