// The farm's music, made in code: the two loops and the jingle at the end of a day.
#pragma once

#include "platform/audio/synth.h"

namespace content::sound {

/// The day's herding tune, a seamless loop of `day_music_seconds()`.
engine::synth::Buffer day_music();
double day_music_seconds();

/// The night's lullaby for the manager mode, a seamless loop of `night_music_seconds()`.
engine::synth::Buffer night_music();
double night_music_seconds();

/// The fanfare when a day ends, `day_finished_seconds()` long.
engine::synth::Buffer day_finished_jingle();
double day_finished_seconds();

}  // namespace content::sound
