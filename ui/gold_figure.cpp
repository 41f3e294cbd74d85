/*
 * Rewrites the text at every late update, without following gold events.
 */
#include "ui/gold_figure.h"

#include <string>

#include "save/farm_core.h"

namespace farm {

void GoldFigure::on_late_update() {
    if (text && core) text->text = std::to_string(core->state.gold);
}

}  // namespace farm
