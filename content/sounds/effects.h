// The farm's sound effects, made in code.
#pragma once

#include "platform/audio/synth.h"

namespace content::sound {

using engine::synth::Buffer;

// The screens.
Buffer button_click();
Buffer start_day_button();
Buffer switch_on();
Buffer switch_off();
Buffer buy();
Buffer not_enough_money();
Buffer fear();
Buffer merge();
/// The finish screen's cheer for a day whose whole herd came home in time.
Buffer all_home();

// The animals' calls (the ostrich has none) and the guard dog's bark.
Buffer goose_call();
Buffer goat_call();
Buffer pig_call();
Buffer cow_call();
Buffer horse_call();
Buffer sheep_call();
Buffer chicken_call();
Buffer dog_bark();

// The wolf that howls when a day is over.
Buffer wolf_howl();

}  // namespace content::sound
