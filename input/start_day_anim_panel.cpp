#include "input/start_day_anim_panel.h"

void StartDayAnimPanel::StartDayAnimation() {
    ++started;
    if (_animator) _animator->set_trigger("Start");
}
