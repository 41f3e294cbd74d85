/*
 * Copies the shared gold total into the text on each late update.
 */
#include "ui/gold_figure.h"

#include <string>

#include "game/game_controller.h"

void GoldFigure::on_late_update() {
    if (text) text->text = std::to_string(Game_controller::gold);
}
