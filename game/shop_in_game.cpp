/*
 * Passes the purchase to the game controller with the kind as an index, or does nothing without a
 * controller.
 */
#include "game/shop_in_game.h"

#include "game/game_controller.h"

namespace farm {

void ShopInGame::BuyAnimal() {
    if (!gameController) return;
    if (isPaddock)
        gameController->BuePaddock(index_of(type));
    else
        gameController->BuyAnimal(index_of(type));
}

}  // namespace farm
