#include "merge/sell_button.h"

#include "game/game_controller.h"
#include "merge/merge_time_animation.h"
#include "tutorials/merge_tutorial.h"

void SellButton::Selling(int value) {
    if (_Controller) _Controller->TurnOnParticle(value);
    // A sale after the first day moves the walkthrough on.
    if (_gameController && _gameController->first_days().guides(FirstDays::Guide::MergeSteps) &&
        Merge_Tutorial::_instanse)
        Merge_Tutorial::_instanse->SwitchAnimation();
}

void SellButton::ShowOffer(int price) {
    if (offer_text) offer_text->text = "+" + std::to_string(price);
    if (offer_panel) offer_panel->set_active(true);
}

void SellButton::ClearOffer() {
    if (offer_panel) offer_panel->set_active(false);
}
