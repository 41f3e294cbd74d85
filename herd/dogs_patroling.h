// A guard dog of the yard. Its bark (`_audio`) may play only while `SoundIsOn`, which the
// game's sound switch sets on every dog.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/scene.h"

class Dogs_Patroling : public engine::Component {
  public:
    /// The bark.
    engine::Ref<engine::AudioSource> _audio;
    /// The bark may play.
    bool SoundIsOn = false;
};
