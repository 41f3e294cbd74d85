#include "ui/day_celebration.h"

#include "audio/sound_controller.h"
#include "platform/ui/particle_effect.h"
#include "save/farm_core.h"

namespace farm {

bool DayCelebration::deserved(const FarmState& farm) {
    return farm.mode == FarmMode::Finish && farm.all_home_in_time;
}

void DayCelebration::on_enable() {
    if (!core || !deserved(core->state)) return;
    // Should the screen be hidden and shown again while the same day is on its finish, that day
    // has had its cheer.
    if (cheered_day_ == core->state.day) return;
    cheered_day_ = core->state.day;
    ++cheers_;
    for (const auto& burst : bursts)
        if (burst) burst->play();
    if (sounds) sounds->AllHomeCheer();
}

}  // namespace farm
